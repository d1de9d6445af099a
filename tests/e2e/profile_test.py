"""End to end, the profile part of a traveller's journey: register, open Profile, save a biography,
switch to French, restart (French restored, still signed in), sign out (the sign-in screen in
French). The steps are functions that a longer journey calls between its own."""

import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

from atspi_driver import App, ServiceProcess

STAGE = None


def register(app, username, email, password):
    """From the sign-in screen in English to the dashboard of a new account."""
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "No account? Register"))
    app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account")
    app.type_into(app.wait_for(name="Email"), email)
    app.type_into(app.wait_for(name="Username"), username)
    passwords = app.find_all(pyatspi.ROLE_PASSWORD_TEXT)
    assert len(passwords) == 2, passwords
    for field in passwords:
        app.type_into(field, password)
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account"))
    app.wait_for(name="Destinations", role=pyatspi.ROLE_PAGE_TAB)


def open_profile(app, label="Profile", about="About me"):
    """Selects the Profile section; `label` and `about` are the section's and the biography's names
    in the language shown. Returns the biography field."""
    app.click(app.wait_for(name=label, role=pyatspi.ROLE_PAGE_TAB))
    app.wait_for(pyatspi.ROLE_HEADING, label)
    return app.wait_for(pyatspi.ROLE_TEXT, about)


def biography(field):
    return field.queryText().getText(0, -1)


def save_biography(app, text):
    """Types `text` into the empty biography field and saves it; waits for the confirmation."""
    app.type_into(app.wait_for(pyatspi.ROLE_TEXT, "About me"), text)
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Save"))
    app.wait_for(pyatspi.ROLE_ALERT, "Bio updated.")


def switch_to_french(app):
    """Chooses French on the language switch; everything, the navigation included, turns French and
    the Profile section stays open."""
    app.click(app.wait_for(name="French"))
    app.wait_for(name="Profil", role=pyatspi.ROLE_PAGE_TAB)
    app.wait_for(pyatspi.ROLE_HEADING, "Profil")
    app.wait_for(name="Français")


def scroll_down_over(node, steps=10):
    """Turns the mouse wheel down over `node`, as a traveller reaching the bottom of a page does."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", str(steps),
                    "--delay", "50", "5"], check=True)
    time.sleep(0.5)


def sign_out_in_french(app, username):
    """Signs out from the French profile page and lands on the French sign-in screen."""
    if not app.exists(pyatspi.ROLE_PUSH_BUTTON, "Déconnexion"):
        scroll_down_over(app.wait_for(pyatspi.ROLE_HEADING, username))
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Déconnexion"))
    app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Connexion")
    app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Pas de compte ? Inscrivez-vous")


class ProfileTest(unittest.TestCase):
    def setUp(self):
        self.service = ServiceProcess(STAGE)
        self.home = tempfile.mkdtemp(prefix="voyalo-e2e-home-")
        self.apps = []

    def tearDown(self):
        for app in self.apps:
            app.kill()
        self.service.stop()

    def start(self):
        app = App(STAGE, self.service.url, self.home)
        self.apps.append(app)
        return app

    def restart(self, app):
        app.close_window()
        self.assertEqual(app.wait_exit(), 0)
        return self.start()

    def test_biography_language_restart_and_sign_out(self):
        app = self.start()
        register(app, "amina.bello", "amina@example.cm", "s3cret pass")
        open_profile(app)
        self.assertTrue(app.exists(name="amina@example.cm"))
        save_biography(app, "Loves the Mefou falls.")
        switch_to_french(app)

        again = self.restart(app)
        # French restored, and still signed in: the shell, not the sign-in screen.
        field = open_profile(again, "Profil", "À propos de moi")
        self.assertFalse(again.exists(pyatspi.ROLE_PUSH_BUTTON, "Login"))
        self.assertEqual(biography(field), "Loves the Mefou falls.")
        again.wait_for(name="Français")
        sign_out_in_french(again, "amina.bello")
        again.close_window()
        self.assertEqual(again.wait_exit(), 0)


if __name__ == "__main__":
    STAGE = sys.argv.pop(1)
    unittest.main(verbosity=2)
