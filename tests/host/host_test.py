"""The voyalo program as a process: its window, its exit codes, the arguments its application's
entry point receives, and what it says when it cannot start. Uses the X display it is given (Xvfb
in CI)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from atspi_driver import ServiceProcess  # noqa: E402
from Xlib import X, display, protocol  # noqa: E402

STAGE = None
TEST_APP = None


def find_window(d, pid, timeout=30.0):
    pid_atom = d.intern_atom("_NET_WM_PID")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for window in d.screen().root.query_tree().children:
            prop = window.get_full_property(pid_atom, X.AnyPropertyType)
            if prop is not None and pid in prop.value:
                attributes = window.get_attributes()
                if attributes.map_state == X.IsViewable:
                    return window
        time.sleep(0.2)
    return None


class HostTest(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="voyalo-host-")
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"), QT_QPA_PLATFORM="xcb")

    def test_window_title_geometry_and_clean_exit(self):
        service = ServiceProcess(STAGE)
        try:
            self.env["VOYALO_SERVICE_URL"] = service.url
            process = subprocess.Popen([os.path.join(STAGE, "voyalo"), "first", "zweite"], env=self.env)
            d = display.Display()
            window = find_window(d, process.pid)
            self.assertIsNotNone(window, "no window appeared")
            self.assertEqual(window.get_wm_name(), "voyalo")
            geometry = window.get_geometry()
            origin = window.translate_coords(d.screen().root, 0, 0)
            self.assertEqual((geometry.width, geometry.height), (1280, 720))
            self.assertEqual((-origin.x, -origin.y), (10, 10))

            protocols = d.intern_atom("WM_PROTOCOLS")
            delete = d.intern_atom("WM_DELETE_WINDOW")
            window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                           data=(32, [delete, X.CurrentTime, 0, 0, 0])))
            d.flush()
            self.assertEqual(process.wait(timeout=30), 0)
        finally:
            service.stop()

    def stage_with_test_app(self):
        stage = tempfile.mkdtemp(prefix="voyalo-stage-")
        shutil.copy(os.path.join(STAGE, "voyalo"), stage)
        os.mkdir(os.path.join(stage, "data"))
        shutil.copy(TEST_APP, os.path.join(stage, "data", "app.so"))
        self.arguments_file = os.path.join(stage, "arguments")
        self.env["VOYALO_TEST_ARGUMENTS_FILE"] = self.arguments_file
        return stage

    def received_arguments(self):
        with open(self.arguments_file, "rb") as f:
            return [part.decode("utf-8") for part in f.read().split(b"\0")[:-1]]

    def test_arguments_reach_the_entry_point_in_order(self):
        stage = self.stage_with_test_app()
        # Qt's own options too: the application gets the command line as it was given.
        arguments = ["first", "Yaoundé", "", "deux mots", "-reverse", "日本"]
        events_file = os.path.join(stage, "events")
        self.env["VOYALO_TEST_EVENTS_FILE"] = events_file
        process = subprocess.Popen([os.path.join(stage, "voyalo")] + arguments, env=self.env,
                                   stderr=subprocess.PIPE)
        try:
            d = display.Display()
            window = find_window(d, process.pid)
            self.assertIsNotNone(window, "no window appeared")
            self.assertEqual(self.received_arguments(), arguments)
            # Shown once the scene is loaded; Qt draws the window's first frame while showing it,
            # and that frame is the first one drawn: no frame is drawn off screen and thrown away.
            events, deadline = [], time.monotonic() + 10
            while len(events) < 2 and time.monotonic() < deadline:
                with open(events_file) as f:
                    events = f.read().split()
                time.sleep(0.05)
            self.assertEqual(events[:2], ["shown", "rendered"])
            window.send_event(protocol.event.ClientMessage(
                window=window, client_type=d.intern_atom("WM_PROTOCOLS"),
                data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0])))
            d.flush()
            _, stderr = process.communicate(timeout=30)
            self.assertEqual(process.returncode, 0, stderr.decode(errors="replace"))
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

    def test_view_that_cannot_be_made_exits_with_1_and_the_message(self):
        stage = self.stage_with_test_app()
        self.env["VOYALO_TEST_NO_VIEW"] = "1"
        result = subprocess.run([os.path.join(stage, "voyalo")], env=self.env, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("Failed to create view controller.\n", result.stderr)

    def test_missing_application_library_exits_with_1(self):
        stage = tempfile.mkdtemp(prefix="voyalo-stage-")
        shutil.copy(os.path.join(STAGE, "voyalo"), stage)
        result = subprocess.run([os.path.join(stage, "voyalo")], env=self.env, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("app.so", result.stderr)

    def test_plain_http_beyond_loopback_is_refused(self):
        self.env["VOYALO_SERVICE_URL"] = "http://travel.example.cm"
        result = subprocess.run([os.path.join(STAGE, "voyalo")], env=self.env, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("https", result.stderr)


if __name__ == "__main__":
    TEST_APP = sys.argv.pop(2)
    STAGE = sys.argv.pop(1)
    unittest.main(verbosity=2)
