"""The real program against faults of the service, the network and the computer, one row each. In
every row the traveller reads a clear message, the program keeps running and answering, what was
typed is still there, and what was already stored is as it was."""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

import pyatspi
from Xlib import X, display

from atspi_driver import App, JourneyCase, ServiceProcess
from fault_proxy import Fault, FaultProxy
from steps import destination_cards, open_profile, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
USERNAME = "ngono"
PASSWORD = "Ebolowa-2231"
LAC_RESULTS = ["Lac Municipal, Centre-ville, Yaoundé", "Musée La Blackitude, Cameroon"]
# Short enough for a test, long enough for a loaded machine to answer a healthy request.
REQUEST_TIMEOUT_MS = 3000


def register(service_url):
    """A new account on the service; returns its token."""
    body = json.dumps({"username": USERNAME, "password": PASSWORD, "email": "ngono@example.cm"}).encode()
    request = urllib.request.Request(service_url + "/register", data=body,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.load(answer)["access_token"]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def peak_memory_mib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmHWM")


def window_pixels(extents):
    """The pixels on screen within `extents`, to see whether the window still draws."""
    d = display.Display()
    try:
        image = d.screen().root.get_image(extents.x, extents.y, extents.width, extents.height,
                                          X.ZPixmap, 0xFFFFFFFF)
        return image.data
    finally:
        d.close()


def text_of(node):
    return node.queryText().getText(0, -1)


def text_field(app, name):
    """The editable text named `name` (a field's frame may carry its name too)."""
    found = []

    def shown():
        found[:] = [n for n in app.find_all(name=name) if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
        return bool(found)

    wait_until(shown, "no text field named %r" % name)
    return found[0]


def with_message(app, start, timeout=30):
    """The node whose name begins with `start`: the message the traveller reads."""
    found = []

    def shown():
        found[:] = [n for n in app.find_all() if n.name and n.name.startswith(start)]
        return bool(found)

    try:
        wait_until(shown, "", timeout)
    except AssertionError:
        alerts = [n.name for n in app.find_all(pyatspi.ROLE_ALERT)]
        raise AssertionError("no message beginning %r appeared; the alerts shown: %r" % (start, alerts))
    return found[0].name


class FaultMatrixTest(JourneyCase):
    def setUp(self):
        super().setUp()
        self.proxy = None
        self.preferences = os.path.join(self.home, "config", "voyalo", "preferences.ini")
        self.extra_services = []
        self.cleanups = []

    def tearDown(self):
        if self.proxy:
            self.proxy.stop()
        super().tearDown()
        for service in self.extra_services:
            service.stop()
        for cleanup in self.cleanups:
            cleanup()

    # Arranging ---------------------------------------------------------------------------------

    def signed_in_home(self, service_url, **extra):
        """A home folder whose preference file holds a session of a new account, as a sign-in on
        an earlier day left it, with the `extra` preferences."""
        token = register(service_url)
        os.makedirs(os.path.dirname(self.preferences), mode=0o700, exist_ok=True)
        lines = ["[General]", "gt_token=" + token, "gt_username=" + USERNAME]
        lines += ["%s=%s" % pair for pair in extra.items()]
        with open(self.preferences, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.chmod(self.preferences, 0o600)
        return token

    def run_app(self, service_url=None, environment=None, prefix=()):
        settings = {"VOYALO_REQUEST_TIMEOUT_MS": str(REQUEST_TIMEOUT_MS)}
        settings.update(environment or {})
        return self.start(service_url=service_url, environment=settings, prefix=prefix)

    def through_proxy(self):
        self.proxy = FaultProxy(self.service.url)
        return self.proxy.url

    # Checks shared by the rows -------------------------------------------------------------------

    def assert_alive(self, app):
        """The program still runs and answers: the process lives and its tree still lists controls."""
        self.assertIsNone(app.process.poll(), "the program ended")
        self.assertTrue(app.find_all(pyatspi.ROLE_PUSH_BUTTON) or app.find_all(pyatspi.ROLE_PAGE_TAB))

    def sign_in(self, app, password=PASSWORD):
        """Types the credentials on the sign-in screen and presses Login; returns the two fields."""
        username = text_field(app, "Username")
        app.type_into(username, USERNAME)
        secret = app.wait_for(pyatspi.ROLE_PASSWORD_TEXT)
        app.type_into(secret, password)
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Login"))
        return username, secret

    def assert_form_kept(self, app, username, secret):
        """After a failed sign-in the form is usable again with what was typed."""
        wait_until(lambda: app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Login").getState().contains(
            pyatspi.STATE_ENABLED), "the Login button stayed disabled")
        self.assertEqual(text_of(username), USERNAME)
        self.assertEqual(secret.queryText().characterCount, len(PASSWORD))

    def search(self, app, query):
        field = text_field(app, "Search destinations by name or tag")
        if text_of(field) != query:
            app.type_into(field, query)
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Search"))
        return field

    # The rows --------------------------------------------------------------------------------------

    def row_service_down_at_start(self):
        self.service.stop()
        url = self.service.url
        app = self.run_app()
        fields = self.sign_in(app)
        with_message(app, "Could not reach the service at %s: Connection refused" % url)
        self.assert_form_kept(app, *fields)
        self.assert_alive(app)

    def row_service_stopped_mid_session(self):
        self.signed_in_home(self.service.url)
        stored = digest(self.preferences)
        app = self.run_app()
        wait_until(lambda: len(destination_cards(app)) > 1, "the destinations did not load")
        app.click(app.wait_for(name="Itineraries", role=pyatspi.ROLE_PAGE_TAB))
        title = text_field(app, "Itinerary title")
        app.type_into(title, "Evening walk")
        app.click(app.wait_for(pyatspi.ROLE_CHECK_BOX, "Lac Municipal"))
        url = self.service.url
        self.service.stop()
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create Itinerary"))
        with_message(app, "Could not reach the service at %s" % url)
        self.assertEqual(text_of(title), "Evening walk")
        # The catalogue that was read before stays readable, and says it is not live.
        app.click(app.wait_for(name="Destinations", role=pyatspi.ROLE_PAGE_TAB))
        with_message(app, "Offline — showing what was saved on ")
        wait_until(lambda: len(destination_cards(app)) > 1, "the kept destinations did not show")
        self.assert_alive(app)
        self.assertEqual(digest(self.preferences), stored)

    def row_answer_delayed_10s(self):
        url = self.through_proxy()
        self.signed_in_home(self.service.url)
        self.proxy.play(Fault("delay", seconds=10), "GET", "/destinations")
        app = self.run_app(url, {"VOYALO_REQUEST_TIMEOUT_MS": "30000"})
        started = time.monotonic()
        # The page's own spinner: the start-up view has one of the same name that goes away.
        field = text_field(app, "Search destinations by name or tag")
        spinner = app.wait_for(name="Loading")
        # While the answer is on its way the window keeps drawing (the spinner turns) and takes
        # typing.
        extents = spinner.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        first = window_pixels(extents)
        time.sleep(0.3)
        self.assertNotEqual(window_pixels(extents), first, "the spinner stood still")
        app.type_into(field, "lac")
        self.assertEqual(text_of(field), "lac")
        self.assertTrue(app.exists(name="Loading"), "the answer came before the typing could be tried")
        wait_until(lambda: len(destination_cards(app)) > 1, "the late answer was not shown", 30)
        self.assertGreaterEqual(time.monotonic() - started, 9)
        self.assertEqual(text_of(field), "lac")
        self.assert_alive(app)

    def load_fault_row(self, fault, message):
        """Destinations fail to load with `fault`; the page says why, a search typed meanwhile
        stays, and once the fault is gone the same search succeeds."""
        url = self.through_proxy()
        self.signed_in_home(self.service.url)
        stored = digest(self.preferences)
        self.proxy.play(fault, "GET", "/destinations")
        app = self.run_app(url)
        shown = with_message(app, "Could not load destinations.\n")
        self.assertIn(message.replace("{url}", url), shown)
        # Counted from here: the requests made at the start have been answered with the fault.
        played = self.proxy.faults_played
        field = self.search(app, "lac")
        wait_until(lambda: self.proxy.faults_played > played, "the search did not ask again")
        with_message(app, "Could not load destinations.\n")
        self.assertEqual(text_of(field), "lac")
        self.assert_alive(app)
        self.proxy.play(None, None, None)
        self.search(app, "lac")
        wait_until(lambda: [c.name for c in destination_cards(app)] == LAC_RESULTS,
                   "the search did not work once the fault was gone")
        self.assertEqual(digest(self.preferences), stored)
        return app

    def row_answer_never_comes(self):
        self.load_fault_row(Fault("silent"), "The service at {url} did not answer in time.")

    def row_reset_in_the_middle_of_a_body(self):
        self.load_fault_row(Fault("reset_mid_body"), "")

    def row_server_error(self):
        self.load_fault_row(Fault("status", status=500), "Request failed (500)")

    def row_garbage_body(self):
        self.load_fault_row(Fault("garbage"), "")

    def row_50_mb_body(self):
        app = self.load_fault_row(Fault("huge"), "The service at {url} sent an answer too large to read.")
        peak = peak_memory_mib(app.process.pid)
        print("peak resident memory with a 50 MB answer: %.0f MiB" % peak, file=sys.stderr)
        self.assertLess(peak, 500, "the answer was held in memory")

    def row_server_error_on_sign_in(self):
        url = self.through_proxy()
        register(self.service.url)
        self.proxy.play(Fault("status", status=500), "POST", "/login")
        app = self.run_app(url)
        fields = self.sign_in(app)
        with_message(app, "Request failed (500)")
        self.assert_form_kept(app, *fields)
        self.proxy.play(None, None, None)
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Login"))
        app.wait_for(name="Destinations", role=pyatspi.ROLE_PAGE_TAB)

    def row_self_signed_certificate(self):
        folder = tempfile.mkdtemp(prefix="voyalo-e2e-tls-")
        self.cleanups.append(lambda: shutil.rmtree(folder, ignore_errors=True))
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key, "-out", cert], check=True, capture_output=True)
        tls = ServiceProcess(self.stage, ["--tls-cert", cert, "--tls-key", key])
        self.extra_services.append(tls)
        self.assertTrue(tls.url.startswith("https://"))
        app = self.run_app(tls.url)
        fields = self.sign_in(app)
        with_message(app, "Could not connect safely to the service at %s: its certificate does not come "
                          "from an authority this computer trusts." % tls.url)
        self.assert_form_kept(app, *fields)
        self.assertNotIn(b"POST /login", tls.log())
        self.assert_alive(app)

    def bio_not_saved_row(self, prefix):
        """With the preference folder unwritable, saving the biography says so, the text stays in
        the field and the preference file is as it was."""
        self.signed_in_home(self.service.url, gt_bio="Old")
        stored = digest(self.preferences)
        app = self.run_app(prefix=prefix)
        field = open_profile(app)
        app.type_into(field, "")
        subprocess.run(["xdotool", "key", "ctrl+End", "type", "--delay", "30", " and new"], check=True)
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Save"))
        with_message(app, "Could not save your biography: ")
        self.assertEqual(text_of(field), "Old and new")
        self.assert_alive(app)
        self.assertEqual(digest("/proc/%d/root%s" % (app.process.pid, self.preferences)), stored)
        app.close_window()
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(digest(self.preferences), stored)

    def row_read_only_preference_folder(self):
        folder = os.path.dirname(self.preferences)
        if os.geteuid() == 0:
            # Root writes through file permissions; a read-only mount of its own stops it.
            prefix = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                      'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$@"', folder]
        else:
            os.makedirs(folder, exist_ok=True)
            os.chmod(folder, 0o500)
            self.cleanups.append(lambda: os.chmod(folder, 0o700))
            prefix = []
        self.bio_not_saved_row(prefix)

    def row_full_preference_folder(self):
        if os.geteuid() != 0:
            self.skipTest("filling a folder of its own needs a mount, which needs root")
        folder = os.path.dirname(self.preferences)
        # A tiny file system over the folder, holding the preference file and full to the brim.
        prefix = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                  'cp -a "$0" "$0.copy" && mount -t tmpfs -o size=64k,mode=700 tmpfs "$0" && '
                  'cp -a "$0.copy/." "$0/" && rm -rf "$0.copy" && '
                  '{ dd if=/dev/zero of="$0/filler" bs=4k 2>/dev/null; true; } && exec "$@"', folder]
        self.bio_not_saved_row(prefix)

    def row_corrupt_preference_file(self):
        self.signed_in_home(self.service.url)
        with open(self.preferences, "wb") as f:
            f.write(b"[General\x00\xff\xfe]\ngt_token\x00=\x01\x02\n[[[\n" + os.urandom(512))
        damaged = digest(self.preferences)
        app = self.run_app()
        self.sign_in(app)
        try:
            app.wait_for(name="Destinations", role=pyatspi.ROLE_PAGE_TAB, timeout=30)
        except AssertionError:
            raise AssertionError("not signed in; the alerts: %r" % [n.name for n in app.find_all(pyatspi.ROLE_ALERT)])
        self.assert_alive(app)
        # The damaged file is kept aside for whoever wants to look, and a sound one replaces it.
        kept = [name for name in os.listdir(os.path.dirname(self.preferences)) if ".damaged" in name]
        self.assertEqual(len(kept), 1, os.listdir(os.path.dirname(self.preferences)))
        self.assertEqual(digest(os.path.join(os.path.dirname(self.preferences), kept[0])), damaged)
        with open(self.preferences) as f:
            self.assertIn("gt_username=" + USERNAME, f.read())

    def row_credential_store_fails(self):
        ready = os.path.join(self.home, "secret-service.ready")
        keyring = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "failing_secret_service.py"), ready])
        self.cleanups.append(lambda: (keyring.terminate(), keyring.wait()))
        wait_until(lambda: os.path.exists(ready), "the Secret Service did not start")
        register(self.service.url)
        app = self.run_app()
        fields = self.sign_in(app)
        shown = with_message(app, "The credential store could not save the sign-in token: ")
        self.assertIn("The keyring refused to store the item.", shown)
        self.assert_form_kept(app, *fields)
        self.assert_alive(app)
        # Nothing of the half-done sign-in stays behind: no token in the clear, no user name.
        if os.path.exists(self.preferences):
            with open(self.preferences) as f:
                self.assertNotIn("gt_token", f.read())

    ROWS = [
        ("service down at start", row_service_down_at_start),
        ("service stopped mid-session", row_service_stopped_mid_session),
        ("an answer delayed by 10 s", row_answer_delayed_10s),
        ("an answer that never comes", row_answer_never_comes),
        ("connection reset in the middle of a body", row_reset_in_the_middle_of_a_body),
        ("a self-signed certificate", row_self_signed_certificate),
        ("500 on a list", row_server_error),
        ("500 on sign-in", row_server_error_on_sign_in),
        ("a body of garbage", row_garbage_body),
        ("a 50 MB body", row_50_mb_body),
        ("a read-only preference folder", row_read_only_preference_folder),
        ("a full preference folder", row_full_preference_folder),
        ("a corrupt preference file", row_corrupt_preference_file),
        ("a credential store that fails", row_credential_store_fails),
    ]


def load_tests(loader, tests, pattern):
    """One test per row, named after it, each with its own service, home and program."""
    suite = unittest.TestSuite()
    wanted = os.environ.get("VOYALO_FAULT_ROWS")
    for name, row in FaultMatrixTest.ROWS:
        if wanted and name not in wanted.split(","):
            continue
        method = "test_" + name.replace(" ", "_").replace("-", "_")
        setattr(FaultMatrixTest, method, lambda self, row=row: row(self))
        suite.addTest(FaultMatrixTest(method))
    return suite


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
