"""The Windows host, voyalo.exe cross-built over the test engine, started under Wine like a user
would: its arguments reach the application's entry point in order and as UTF-8, its window
appears titled "voyalo" and closing it ends the program with 0; without a view it says so and
ends with 1. Uses the X display it is given (Xvfb in CI)."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X, display, protocol

CROSS = None
WINE = None


def find_viewable_window(d, pid, title, timeout=60.0):
    """The window of process `pid` (Wine keeps the process id through its exec chain) with that title."""
    pid_atom = d.intern_atom("_NET_WM_PID")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for window in d.screen().root.query_tree().children:
            try:
                prop = window.get_full_property(pid_atom, X.AnyPropertyType)
                if (prop is not None and pid in prop.value and window.get_wm_name() == title
                        and window.get_attributes().map_state == X.IsViewable):
                    return window
            except Exception:  # a window that went away while looking
                pass
        time.sleep(0.2)
    return None


class Win32HostRunTest(unittest.TestCase):
    def run_host(self, arguments, **env):
        self.arguments_file = tempfile.mktemp(prefix="voyalo-args-")
        environment = dict(os.environ, VOYALO_TEST_ARGUMENTS_FILE="Z:" + self.arguments_file.replace("/", "\\"),
                           **env)
        return subprocess.Popen([WINE, os.path.join(CROSS, "voyalo.exe")] + arguments, env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=CROSS)

    def received_arguments(self):
        with open(self.arguments_file, "rb") as f:
            data = f.read()
        return [part.decode("utf-8") for part in data.split(b"\0")[:-1]]

    def test_arguments_window_and_clean_exit(self):
        arguments = ["first", "Yaoundé", "", "deux mots", "日本"]
        process = self.run_host(arguments)
        try:
            d = display.Display()
            window = find_viewable_window(d, process.pid, "voyalo")
            self.assertIsNotNone(window, "no window appeared")
            self.assertEqual(self.received_arguments(), arguments)

            protocols = d.intern_atom("WM_PROTOCOLS")
            delete = d.intern_atom("WM_DELETE_WINDOW")
            window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                           data=(32, [delete, X.CurrentTime, 0, 0, 0])))
            d.flush()
            _, stderr = process.communicate(timeout=60)
            self.assertEqual(process.returncode, 0, stderr.decode(errors="replace"))
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

    def test_no_view_exits_with_1_and_the_message(self):
        process = self.run_host(["x"], VOYALO_TEST_NO_VIEW="1")
        _, stderr = process.communicate(timeout=120)
        self.assertEqual(process.returncode, 1)
        self.assertIn("Failed to create view controller.", stderr.decode(errors="replace"))

    def test_application_refusing_to_start_exits_with_1_without_the_message(self):
        process = self.run_host([], VOYALO_TEST_APP_REFUSES="1")
        _, stderr = process.communicate(timeout=120)
        self.assertEqual(process.returncode, 1)
        self.assertNotIn("Failed to create view controller.", stderr.decode(errors="replace"))


if __name__ == "__main__":
    WINE = sys.argv.pop(2)
    CROSS = sys.argv.pop(1)
    unittest.main(verbosity=2)
