#!/usr/bin/env python3
"""The Windows program as a traveller gets it: the installer under Wine, in a fresh Wine prefix, then
the installed program against the reference service on 127.0.0.1, driven by the keyboard (Wine
exposes no accessibility tree) and watched through screenshots and the service's log.

Usage: wine_journey_test.py WINDOWS_BUILD LINUX_STAGE SCREENSHOT_DIR
  WINDOWS_BUILD   build-windows (the MSI, system-dlls.txt)
  LINUX_STAGE     the Linux run layout (the reference service, and the Linux program to compare with)
Prints the start-up times of both programs and how far the Windows sign-in screen is from the
Linux one; fails on the first step that does not happen."""

import glob
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import zlib
from pathlib import Path

from Xlib import X, display
from Xlib.error import XError

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "e2e"))

WINDOWS_BUILD = LINUX_STAGE = SCREENSHOTS = None
TIMEOUT = 120
USERNAME = "wine.traveller"
EMAIL = "wine@example.cm"
PASSWORD = "s3cret pass"


def wait_until(condition, what, timeout=TIMEOUT, pause=0.25):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(pause)
    raise AssertionError(f"{what} (waited {timeout} s)")


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True).stdout.strip()


def visible_window(title):
    ids = xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$").split()
    return int(ids[-1]) if ids else None


class Screen:
    """Pictures of a window from the X server, as rows of RGB bytes, and PNG files of them."""

    def __init__(self):
        self.display = display.Display()

    def grab(self, window_id):
        window = self.display.create_resource_object("window", window_id)
        geometry = window.get_geometry()
        width, height = geometry.width, geometry.height
        image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
        rows = []
        for y in range(height):
            row = data[y * width * 4:(y + 1) * width * 4]
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
            rows.append(bytes(rgb))
        return width, height, rows

    @staticmethod
    def save(picture, path):
        width, height, rows = picture
        raw = b"".join(b"\0" + row for row in rows)

        def chunk(kind, payload):
            return struct.pack(">I", len(payload)) + kind + payload + struct.pack(
                ">I", zlib.crc32(kind + payload) & 0xFFFFFFFF)

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        Path(path).write_bytes(png)

    @staticmethod
    def colours(picture):
        """How many different colours the picture holds (a blank window holds one or two)."""
        _, _, rows = picture
        seen = set()
        for row in rows[::8]:
            for x in range(0, len(row), 24):
                seen.add(row[x:x + 3])
        return len(seen)

    @staticmethod
    def card_columns(picture):
        """How many cards stand side by side in the band where the first row of results lies (the
        lower middle of a 1280 by 720 window, right of the navigation, left of the scroll bar): the
        runs of pixel columns holding text, at least 24 pixels apart. Cards hold their texts 16
        pixels inside and stand 14 apart."""
        width, height, rows = picture
        band = rows[int(height * 0.6):int(height * 0.85)]
        used = [any(max(row[3 * x:3 * x + 3]) > 60 for row in band) for x in range(width)]
        runs, gap = 0, 24
        for x in range(int(width * 0.21), width - 24):
            if used[x]:
                if gap >= 24:
                    runs += 1
                gap = 0
            else:
                gap += 1
        return runs

    @staticmethod
    def difference(first, second):
        """Over the area both share: the mean difference per channel (0 to 255) and the share of
        pixels whose largest channel difference is over 32."""
        width = min(first[0], second[0])
        height = min(first[1], second[1])
        total = 0
        differing = 0
        for y in range(height):
            a = first[2][y][:width * 3]
            b = second[2][y][:width * 3]
            deltas = [abs(p - q) for p, q in zip(a, b)]
            total += sum(deltas)
            differing += sum(1 for x in range(0, len(deltas), 3) if max(deltas[x:x + 3]) > 32)
        return total / (width * height * 3), differing / (width * height)


class WineJourneyTest(unittest.TestCase):
    def setUp(self):
        from atspi_driver import ServiceProcess  # the same reference service as the Linux journeys
        self.service = ServiceProcess(LINUX_STAGE)
        self.screen = Screen()
        self.work = tempfile.mkdtemp(prefix="voyalo-wine-")
        self.prefix = os.path.join(self.work, "prefix")
        self.environment = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEARCH="win64",
                                # Nothing asks to download Mono or Gecko, and the Start-menu entry stays
                                # inside the prefix instead of reaching this computer's own menus.
                                WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d", LANG="en_US.UTF-8", LANGUAGE="en",
                                LC_ALL="en_US.UTF-8", TZ="Africa/Douala",
                                VOYALO_SERVICE_URL=self.service.url,
                                # Under Wine, frames that Direct3D 11 or OpenGL draw into a child window
                                # never reach the screen (they are drawn: grabbing the window shows them),
                                # so the test takes Qt Quick's software adaptation, through Qt's own
                                # setting. It draws no shader effects: no backdrop picture, frosted
                                # panel, text shadow or card picture.
                                QMLSCENE_DEVICE="softwarecontext")
        self.processes = []
        # Every process of the test runs in its folder: Wine's installer service leaves the
        # product's icon in the folder it was started from.
        self.previous_folder = os.getcwd()
        os.chdir(self.work)

    def tearDown(self):
        os.chdir(self.previous_folder)
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        subprocess.run(["wineserver", "-k"], env=self.environment, capture_output=True)
        self.service.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def wine(self, *arguments, timeout=TIMEOUT):
        return subprocess.run(["wine", *arguments], env=self.environment, capture_output=True, text=True,
                              timeout=timeout)

    def start(self, command, environment):
        with open(os.path.join(self.work, "program.log"), "ab") as log:
            process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=log)
        self.processes.append(process)
        return process

    def shown(self, process, started):
        """Waits for the program's window (shown with its first frame) and returns it, with the
        seconds from the start."""
        window = wait_until(lambda: process.poll() is None and visible_window("voyalo") or
                            self.fail_if_ended(process), "the window did not appear")
        shown_after = time.monotonic() - started
        # Wine now and then replaces a window's X window just after showing it: the one kept is
        # the one that is still there a second later.
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            time.sleep(1.0)
            again = visible_window("voyalo") or self.fail_if_ended(process)
            if again == window:
                return window, shown_after
            window = again
        self.fail("the window kept changing")

    def fail_if_ended(self, process):
        if process.poll() is not None:
            log = Path(self.work, "program.log").read_text(errors="replace")[-3000:]
            self.fail(f"the program ended with {process.returncode} before its window showed:\n{log}")
        return None

    def settled(self, window, what, pause=1.0):
        """A picture of the window once two in a row are the same."""
        previous = None
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            try:
                picture = self.screen.grab(window)
            except XError:  # replaced meanwhile (see shown): the window of that name now
                window = visible_window("voyalo") or window
                time.sleep(pause)
                continue
            if previous is not None and picture[2] == previous[2] and Screen.colours(picture) > 8:
                return picture
            previous = picture
            time.sleep(pause)
        self.fail(f"{what} did not settle")

    # Keys go through the X server's test extension to the focused window, as typed keys do: events
    # sent to a window directly are marked as sent, and toolkits may ignore them.
    @staticmethod
    def keys(*keys):
        for key in keys:
            xdotool("key", "--delay", "60", key)
            time.sleep(0.15)

    @staticmethod
    def type(text):
        xdotool("type", "--delay", "60", text)
        time.sleep(0.2)

    def thread_stacks(self):
        """What the program's process is doing: Wine's view of its threads, then the Linux side of
        the same process (thread states and native stacks), which shows a thread stuck outside
        Windows code, where Wine's debugger cannot attach any more (a process that is ending)."""
        listing = subprocess.run(["winedbg", "--command", "info process"], env=self.environment,
                                 capture_output=True, text=True, timeout=60).stdout
        report = ["Wine's processes:", listing]
        found = re.search(r"([0-9a-f]{8})\s+\d+\s+.*voyalo\.exe", listing)
        if found:
            report.append(subprocess.run(["winedbg"], input=f"attach 0x{found.group(1)}\nbt\ndetach\nquit\n",
                                         env=self.environment, capture_output=True, text=True,
                                         timeout=120).stdout[-6000:])
        for process in Path("/proc").iterdir():
            try:
                command = (process / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
            except OSError:
                continue
            if "voyalo.exe" not in command:
                continue
            report.append(f"Linux process {process.name}: {command}")
            for task in sorted((process / "task").iterdir(), key=lambda t: int(t.name)):
                try:
                    state = (task / "stat").read_text().split(") ")[1].split()[0]
                    report.append(f"  thread {task.name} {(task / 'comm').read_text().strip()} state {state} "
                                  f"in {(task / 'wchan').read_text().strip() or '-'}")
                except OSError:
                    pass
            if shutil.which("gdb"):
                report.append(subprocess.run(["gdb", "-p", process.name, "-batch", "-ex", "thread apply all bt 12"],
                                             capture_output=True, text=True, timeout=120).stdout[-12000:])
        return "\n".join(report)

    def service_count(self, pattern):
        return len(re.findall(pattern, self.service.log().decode(errors="replace"), re.MULTILINE))

    def journey(self, window, username, email, platform):
        """Registers by the keyboard, waits for the dashboard, searches "lac"; returns the pictures
        of the dashboard and of the search's result."""
        # The focus starts in the user name; four Tabs reach "No account? Register". The form opens
        # on its "Login" link, then come Email, Username, Password, its eye, Confirm password, its
        # eye and Create account.
        xdotool("windowfocus", "--sync", str(window))
        time.sleep(0.5)
        registrations = self.service_count(r"POST /register 201")
        listings = self.service_count(r"GET /destinations 200")
        self.keys("Tab", "Tab", "Tab", "Tab", "space")
        time.sleep(1.0)
        self.keys("Tab")
        self.type(email)
        self.keys("Tab")
        self.type(username)
        self.keys("Tab")
        self.type(PASSWORD)
        self.keys("Tab", "Tab")
        self.type(PASSWORD)
        self.keys("Tab", "Tab", "space")
        wait_until(lambda: self.service_count(r"POST /register 201") > registrations,
                   f"{platform}: the service saw no registration")
        # The dashboard loads the catalogue.
        wait_until(lambda: self.service_count(r"GET /destinations 200") > listings,
                   f"{platform}: the dashboard did not load the destinations")
        dashboard = self.settled(window, f"{platform}: the dashboard")
        # From the Destinations entry, four Tabs reach the search field.
        listings = self.service_count(r"GET /destinations 200")
        self.keys("Tab", "Tab", "Tab", "Tab")
        self.type("lac")
        self.keys("Return")
        wait_until(lambda: self.service_count(r"GET /destinations 200") > listings,
                   f"{platform}: the service saw no search")
        time.sleep(1.0)
        return dashboard, self.settled(window, f"{platform}: the search")

    def test_install_and_use(self):
        msi = sorted(glob.glob(os.path.join(WINDOWS_BUILD, "voyalo-*.msi")))
        self.assertEqual(len(msi), 1, msi)

        # The Linux program first, for the figures to compare with.
        linux_env = dict(os.environ, VOYALO_SERVICE_URL=self.service.url, HOME=os.path.join(self.work, "home"),
                         XDG_CONFIG_HOME=os.path.join(self.work, "home", ".config"),
                         XDG_DATA_HOME=os.path.join(self.work, "home", ".local", "share"),
                         LANGUAGE="en", LANG="en_US.UTF-8", TZ="Africa/Douala",
                         DBUS_SESSION_BUS_ADDRESS="disabled:")
        started = time.monotonic()
        linux = self.start([os.path.join(LINUX_STAGE, "voyalo")], linux_env)
        window, linux_startup = self.shown(linux, started)
        linux_signin = self.settled(window, "the Linux sign-in screen")
        self.journey(window, "linux.traveller", "linux@example.cm", "Linux")
        linux.terminate()
        linux.wait(timeout=30)
        wait_until(lambda: visible_window("voyalo") is None, "the Linux window stayed")

        # A fresh Wine prefix; every DLL the program's folder leaves to the system must be in it.
        # Making one failed once in some twenty runs ("could not load kernel32.dll" as the prefix
        # was being created); that is Wine's setting up, not the program, so it gets a second try.
        for attempt in (1, 2):
            boot = subprocess.run(["wineboot", "--init"], env=self.environment, capture_output=True, timeout=300)
            subprocess.run(["wineserver", "-w"], env=self.environment, timeout=300)
            if boot.returncode == 0 or attempt == 2:
                break
            print(f"\nwineboot failed ({boot.returncode}), once more in a new prefix: {boot.stderr[-500:]!r}")
            subprocess.run(["wineserver", "-k"], env=self.environment, capture_output=True)
            shutil.rmtree(self.prefix, ignore_errors=True)
        self.assertEqual(boot.returncode, 0, boot.stderr[-2000:])
        system32 = Path(self.prefix, "drive_c", "windows", "system32")
        present = {p.name.lower() for p in system32.iterdir()}
        left = Path(WINDOWS_BUILD, "system-dlls.txt").read_text().split()
        # API sets (api-ms-win-*, ext-ms-win-*) are names the loader maps onto system DLLs, not files.
        missing = [d for d in left if d.lower() not in present and not d.lower().startswith(("api-ms-", "ext-ms-"))]
        self.assertEqual(missing, [], "DLLs that neither the folder nor Windows has")

        installed = self.wine("msiexec", "/i", msi[0], "/qn", timeout=600)
        self.assertEqual(installed.returncode, 0, installed.stderr[-2000:])
        users = Path(self.prefix, "drive_c", "users")
        program = wait_until(lambda: next(users.glob("*/AppData/Local/Programs/Voyalo/voyalo.exe"), None),
                             "voyalo.exe is not in the user's programs folder", timeout=10)
        shortcut = next(users.glob("*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Voyalo.lnk"), None)
        self.assertIsNotNone(shortcut, "no Start-menu entry")
        listed = self.wine("uninstaller", "--list")
        self.assertIn("Voyalo", listed.stdout, "no uninstall entry")

        # The installed program, from its Start-menu entry's target.
        started = time.monotonic()
        # The program's trace of its start and end goes to its log, read when it does not end.
        windows = self.start(["wine", str(program)], dict(self.environment, VOYALO_STARTUP_TRACE="1"))
        window, wine_startup = self.shown(windows, started)
        signin = self.settled(window, "the Windows sign-in screen")
        Screen.save(signin, os.path.join(SCREENSHOTS, "windows-signin-en.png"))
        Screen.save(linux_signin, os.path.join(SCREENSHOTS, "windows-signin-linux-en.png"))
        mean, share = Screen.difference(signin, linux_signin)
        print(f"\nstart-up to the first frame shown: Linux {linux_startup:.2f} s, Windows under Wine "
              f"{wine_startup:.2f} s")
        print(f"sign-in screen, Windows against Linux ({signin[0]}x{signin[1]} and "
              f"{linux_signin[0]}x{linux_signin[1]}): mean difference {mean:.1f} of 255 per channel, "
              f"{100 * share:.1f} % of pixels differ by more than 32")

        dashboard, search = self.journey(window, USERNAME, EMAIL, "Windows")
        Screen.save(dashboard, os.path.join(SCREENSHOTS, "windows-dashboard-en.png"))
        Screen.save(search, os.path.join(SCREENSHOTS, "windows-search-lac-en.png"))
        # What the service answers to "lac" starts with Lac Municipal (then "Musée La Blackitude"),
        # and the result shows as many cards side by side where the dashboard showed a full row.
        with urllib.request.urlopen(self.service.url + "/destinations?q=lac", timeout=10) as answer:
            found = [d["name"] for d in json.load(answer)]
        self.assertEqual(found[:1], ["Lac Municipal"])
        self.assertLessEqual(len(found), 2, found)
        before, after = Screen.card_columns(dashboard), Screen.card_columns(search)
        print(f"search for \"lac\": {after} cards side by side in the first row of results, against "
              f"{before} on the dashboard; the service found {found}")
        self.assertEqual(after, len(found), "the result does not show the cards found")
        self.assertGreater(before, after)

        # Closing the window by the keyboard ends the program with 0 (there is no window manager,
        # so no title bar to click). Alt+F4 reaches the view, which has the focus.
        self.keys("alt+F4")
        try:
            code = windows.wait(timeout=60)
        except subprocess.TimeoutExpired:
            # For whoever looks into a program that does not end.
            print(self.thread_stacks())
            print(Path(self.work, "program.log").read_text(errors="replace")[-3000:])
            raise
        self.assertEqual(code, 0)

        # The token went to Windows' credential store (kept in the registry by Wine, which writes it
        # out once its server has stopped), not to a file.
        subprocess.run(["wineserver", "-k"], env=self.environment, capture_output=True)
        subprocess.run(["wineserver", "-w"], env=self.environment, capture_output=True, timeout=60)
        registry = Path(self.prefix, "user.reg").read_text(errors="replace")
        credentials = [line for line in registry.splitlines() if "Credential Manager" in line]
        self.assertTrue(any("gt_token" in line for line in credentials),
                        f"no sign-in token among the stored credentials: {credentials}")
        files = [p for p in users.rglob("*") if p.is_file() and p.stat().st_size < 10_000_000 and
                 b"gt_token" in p.read_bytes()]
        self.assertEqual(files, [], "the token is in a file")


if __name__ == "__main__":
    WINDOWS_BUILD, LINUX_STAGE, SCREENSHOTS = map(os.path.abspath, sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main(verbosity=2)
