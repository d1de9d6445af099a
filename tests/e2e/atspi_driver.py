"""Drives the real voyalo program the way a screen-reader user would: controls are found through
the accessibility tree (AT-SPI) by role and accessible name, clicked with xdotool at their
on-screen extents, and typed into after focusing them."""

import os
import select
import subprocess
import tempfile
import time
import unittest

import warnings

import pyatspi
import Xlib.error
from gi.repository import GLib
from Xlib import X, display, protocol

# pyatspi speaks through deprecated accessors of the binding; that is its business.
warnings.filterwarnings("ignore", category=DeprecationWarning)

DEFAULT_TIMEOUT = 30.0


class ServiceProcess:
    """The reference travel service on a free loopback port with its own data folder."""

    def __init__(self, stage, arguments=()):
        self.data = tempfile.mkdtemp(prefix="voyalo-e2e-service-")
        # The log goes beside the data folder, not into it, for a test that reads it.
        self.log_path = self.data + ".log"
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                [os.path.join(stage, "voyalo-service"), "--listen", "127.0.0.1:0", "--data", self.data,
                 *arguments],
                stdout=subprocess.PIPE, stderr=log, text=True)
        self.url = None
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.process.stdout], [], [], 0.5)
            if ready:
                line = self.process.stdout.readline()
                if line.startswith("listening on "):
                    self.url = line.split()[-1]
                    return
                if not line and self.process.poll() is not None:
                    break
        raise RuntimeError("voyalo-service did not start")

    def log(self):
        with open(self.log_path, "rb") as log:
            return log.read()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()


_last_click = (None, None, 0.0)


def move_pointer(x, y):
    """Moves the pointer to (x, y) and returns once the server has it there. xdotool's
    "mousemove --sync" waits for the pointer to move, and when it is already there (the same
    button pressed twice, or the pointer left there by an earlier test) it waits about 15 s before
    going on; a press without any motion before it also went unnoticed now and then. So the
    pointer always moves: off the spot first when it is on it."""
    where = subprocess.run(["xdotool", "getmouselocation", "--shell"], check=True,
                           capture_output=True, text=True).stdout.split()
    if "X=%d" % x in where and "Y=%d" % y in where:
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + 1), str(y + 1)], check=True)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)


class App:
    """One run of the voyalo program."""

    def __init__(self, stage, service_url, home, output=None, environment=None, prefix=()):
        env = dict(os.environ)
        env.update({
            "VOYALO_SERVICE_URL": service_url,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
            "LANGUAGE": "en",
            "LANG": "en_US.UTF-8",
        })
        env.update(environment or {})
        # `output`, when given, is an open file that takes the program's standard output and error.
        # `prefix` runs before the program and must end by executing it in its own process, so that
        # the process found on the accessibility bus is the program's.
        self.process = subprocess.Popen([*prefix, os.path.join(stage, "voyalo")], env=env, stdout=output,
                                        stderr=subprocess.STDOUT if output else None)
        self.root = self._wait_for_application()

    def _wait_for_application(self):
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("voyalo exited with %d before showing" % self.process.returncode)
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                try:
                    if child is not None and child.get_process_id() == self.process.pid:
                        return child
                except Exception:
                    pass
            time.sleep(0.25)
        raise RuntimeError("voyalo did not appear on the accessibility bus")

    # Finding ---------------------------------------------------------------------------------

    def _all(self, predicate):
        found = []
        stack = [self.root]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            try:
                states = node.getState()
                if not states.contains(pyatspi.STATE_SHOWING) and node is not self.root:
                    continue
                if predicate(node):
                    found.append(node)
                stack.extend(node.getChildAtIndex(i) for i in range(node.childCount - 1, -1, -1))
            except Exception:
                continue
        return found

    def find_all(self, role=None, name=None):
        def matches(node):
            return (role is None or node.getRole() == role) and (name is None or node.name == name)
        return self._all(matches)

    def wait_for(self, role=None, name=None, timeout=DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.find_all(role, name)
            if found:
                return found[0]
            time.sleep(0.25)
        raise AssertionError("no %s named %r appeared" % (role, name))

    def exists(self, role=None, name=None):
        return bool(self.find_all(role, name))

    # Acting ----------------------------------------------------------------------------------

    @staticmethod
    def click(node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        move_pointer(x, y)
        # Two presses on one spot closer together than the double-click interval (400 ms) are a
        # double click, which a button does not take as a second click.
        global _last_click
        if _last_click[:2] == (x, y):
            time.sleep(max(0.0, _last_click[2] + 0.6 - time.monotonic()))
        subprocess.run(["xdotool", "click", "1"], check=True)
        _last_click = (x, y, time.monotonic())
        time.sleep(0.2)

    @staticmethod
    def type_into(node, text):
        actions = node.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == "SetFocus":
                actions.doAction(i)
                break
        else:
            App.click(node)
        # The focus arrives when the program has handled the action: typing before that loses the
        # first keys on a busy machine.
        deadline = time.monotonic() + 5
        while not node.getState().contains(pyatspi.STATE_FOCUSED) and time.monotonic() < deadline:
            time.sleep(0.05)
        time.sleep(0.2)
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
        time.sleep(0.2)

    # The keyboard -----------------------------------------------------------------------------

    def press(self, *keys, pause=0.25):
        """Presses each key (xdotool's names: Tab, shift+Tab, Return, space, End, ctrl+e) in turn,
        with the pointer resting in the window's corner, where it covers no control."""
        for key in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
            time.sleep(pause)

    def focused(self):
        """The control that has the keyboard focus (the deepest focused node), or None."""
        found = self._all(lambda node: node.getState().contains(pyatspi.STATE_FOCUSED)
                          and node.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_LAYERED_PANE))
        return found[-1] if found else None

    def window_extents(self):
        frame = self.find_all(pyatspi.ROLE_FRAME)[0]
        return frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    def assert_on_screen(self, node):
        """The node lies wholly inside the window (a focused control must be seen to be used)."""
        window = self.window_extents()
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        inside = (box.x >= window.x and box.y >= window.y and box.x + box.width <= window.x + window.width
                  and box.y + box.height <= window.y + window.height and box.width > 0 and box.height > 0)
        if not inside:
            raise AssertionError("%s %r at (%d,%d %dx%d) is not inside the window (%d,%d %dx%d)"
                                 % (node.getRoleName(), node.name, box.x, box.y, box.width, box.height,
                                    window.x, window.y, window.width, window.height))

    def tab_to(self, role=None, name=None, backwards=False, limit=80):
        """Presses Tab (Shift+Tab backwards) until the focused control has `role` and `name`;
        every control passed on the way must be on screen. Returns the control."""
        passed = []
        for _ in range(limit):
            try:
                node = self.focused()
            except GLib.GError:
                time.sleep(0.25)  # the node went while it was read: read again
                node = self.focused()
            if node is not None:
                self.assert_on_screen(node)
                if (role is None or node.getRole() == role) and (name is None or node.name == name):
                    return node
                passed.append("%s %r" % (node.getRoleName(), node.name))
            self.press("shift+Tab" if backwards else "Tab")
        raise AssertionError("Tab never reached %s %r; it passed %s" % (role, name, ", ".join(passed[:30])))

    def wait_for_focus(self, role=None, name=None, timeout=DEFAULT_TIMEOUT):
        """Waits until the focus is on a control with `role` and `name`, on screen; returns it."""
        deadline = time.monotonic() + timeout
        node = None
        while time.monotonic() < deadline:
            try:
                node = self.focused()
                if node is not None and (role is None or node.getRole() == role) and (name is None or node.name == name):
                    self.assert_on_screen(node)
                    return node
            except GLib.GError:
                pass  # the node went while it was read: the page is still changing
            time.sleep(0.25)
        raise AssertionError("the focus is on %s, not on %s %r"
                             % (node and (node.getRoleName(), node.name), role, name))

    def close_window(self):
        """Asks the window to close, as its close button would."""
        d = display.Display()
        root = d.screen().root
        delete = d.intern_atom("WM_DELETE_WINDOW")
        protocols = d.intern_atom("WM_PROTOCOLS")
        pid_atom = d.intern_atom("_NET_WM_PID")
        for window in root.query_tree().children:
            try:
                prop = window.get_full_property(pid_atom, X.AnyPropertyType)
            except Xlib.error.BadWindow:
                continue  # another program's window, gone since the tree was read
            if prop is not None and self.process.pid in prop.value:
                event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                     data=(32, [delete, X.CurrentTime, 0, 0, 0]))
                window.send_event(event)
        d.flush()
        d.close()

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        return self.process.wait(timeout=timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class JourneyCase(unittest.TestCase):
    """A test against its own reference service and its own home folder; start() runs the program
    (again, on the same home, for a restart) and every run still open is killed at the end."""

    stage = None

    def setUp(self):
        self.service = ServiceProcess(self.stage)
        self.home = tempfile.mkdtemp(prefix="voyalo-e2e-home-")
        self.apps = []

    def tearDown(self):
        for app in self.apps:
            app.kill()
        self.service.stop()

    def start(self, output=None, service_url=None, environment=None, prefix=()):
        app = App(self.stage, service_url or self.service.url, self.home, output, environment, prefix)
        self.apps.append(app)
        return app
