"""End to end, the profile part of a traveller's journey: register, open Profile, save a biography,
switch to French, restart (French restored, still signed in), sign out (the sign-in screen in
French)."""

import sys
import unittest

import pyatspi

from atspi_driver import JourneyCase
from steps import (biography, open_profile, register, save_biography, sign_in, sign_out, sign_out_in_french,
                   switch_to_french)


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

    # Two travellers on one computer, in turn: the second sees nothing of the first's details, and each
    # gets their own back on returning, also after a restart.
    def test_each_account_sees_only_its_own_details(self):
        app = self.start()
        register(app, "amina.two", "amina.two@example.cm", "s3cret pass")
        open_profile(app)
        save_biography(app, "Amina's own words.")
        sign_out(app, "amina.two")

        register(app, "bruno.two", "bruno@example.cm", "an0ther pass")
        field = open_profile(app)
        self.assertEqual(biography(field), "")
        self.assertTrue(app.exists(name="bruno@example.cm"))
        self.assertFalse(app.exists(name="amina.two@example.cm"))
        save_biography(app, "Bruno's own words.")
        sign_out(app, "bruno.two")

        app.close_window()
        self.assertEqual(app.wait_exit(), 0)
        again = self.start()
        sign_in(again, "amina.two", "s3cret pass")
        field = open_profile(again)
        self.assertEqual(biography(field), "Amina's own words.")
        self.assertTrue(again.exists(name="amina.two@example.cm"))
        self.assertFalse(again.exists(name="bruno@example.cm"))
        again.close_window()
        self.assertEqual(again.wait_exit(), 0)


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
