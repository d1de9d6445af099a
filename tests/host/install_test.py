"""What `cmake --install` lays out in a prefix: the program beside its data folder, the service, a
command on the path, the desktop entry (checked by desktop-file-validate) and the icons; and that
the installed program finds its application library through that command."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

BUILD = None


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="voyalo-prefix-")
        result = subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], capture_output=True,
                                text=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_program_data_and_service_side_by_side(self):
        app_dir = self.path("lib", "voyalo")
        for name in ("voyalo", "voyalo-service"):
            self.assertTrue(os.access(os.path.join(app_dir, name), os.X_OK), name)
        for name in ("app.so", os.path.join("fonts", "VoyaloIcons.ttf"),
                     os.path.join("assets", "backgrounds", "pc.png"),
                     os.path.join("assets", "backgrounds", "mobile.png")):
            self.assertTrue(os.path.isfile(os.path.join(app_dir, "data", name)), name)
        self.assertTrue(os.listdir(os.path.join(app_dir, "service-static", "images")))
        command = self.path("bin", "voyalo")
        self.assertTrue(os.path.islink(command))
        self.assertEqual(os.path.realpath(command), os.path.realpath(os.path.join(app_dir, "voyalo")))

    def test_desktop_entry_is_valid_and_starts_the_installed_program(self):
        entry = self.path("share", "applications", "voyalo.desktop")
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.strip(), "", "validator hints: " + result.stdout)
        with open(entry, encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertIn('Exec="%s"' % self.path("bin", "voyalo"), lines)
        self.assertIn("Icon=voyalo", lines)

    def test_icons_in_the_hicolor_theme(self):
        for size in (48, 256):
            icon = self.path("share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "voyalo.png")
            self.assertEqual(png_size(icon), (size, size))

    def test_installed_command_loads_its_application_library(self):
        # The application library refuses this address before any window: its message shows that
        # the command found data/app.so through the link, from another working folder.
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", VOYALO_SERVICE_URL="http://travel.example.cm",
                   XDG_CONFIG_HOME=os.path.join(self.prefix, "config"))
        result = subprocess.run([self.path("bin", "voyalo")], env=env, cwd="/", capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("https", result.stderr)


if __name__ == "__main__":
    BUILD = sys.argv.pop(1)
    unittest.main(verbosity=2)
