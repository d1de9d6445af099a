"""End to end, the profile part of a traveller's journey: register, open Profile, save a biography,
switch to French, restart (French restored, still signed in), sign out (the sign-in screen in
French)."""

import sys
import unittest

import pyatspi

from atspi_driver import JourneyCase
from steps import biography, open_profile, register, save_biography, sign_out_in_french, switch_to_french


class ProfileTest(JourneyCase):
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
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
