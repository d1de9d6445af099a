"""End to end: a new traveller registers, lands on the dashboard and switches sections; the next
start restores the session without the sign-in screen."""

import sys
import unittest

import pyatspi

from atspi_driver import JourneyCase


class SignUpTest(JourneyCase):
    def test_register_switch_sections_and_restore(self):
        app = self.start()
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "No account? Register"))
        app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account")

        app.type_into(app.wait_for(name="Email"), "ama@example.cm")
        app.type_into(app.wait_for(name="Username"), "ama")
        app.type_into(app.wait_for(pyatspi.ROLE_PASSWORD_TEXT, "Password"), "s3cret pass")
        app.type_into(app.wait_for(pyatspi.ROLE_PASSWORD_TEXT, "Confirm password"), "s3cret pass")
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account"))

        # The dashboard: the section tabs, and the title of the first section.
        recommendations = app.wait_for(name="Recommendations", role=pyatspi.ROLE_PAGE_TAB)
        app.wait_for(pyatspi.ROLE_HEADING, "Destinations")
        app.click(recommendations)
        app.wait_for(pyatspi.ROLE_HEADING, "Recommendations")
        app.click(app.wait_for(name="Profile", role=pyatspi.ROLE_PAGE_TAB))
        app.wait_for(pyatspi.ROLE_HEADING, "Profile")

        app.close_window()
        self.assertEqual(app.wait_exit(), 0)

        again = self.start()
        again.wait_for(name="Destinations", role=pyatspi.ROLE_PAGE_TAB)
        self.assertFalse(again.exists(pyatspi.ROLE_PUSH_BUTTON, "Login"))
        again.close_window()
        self.assertEqual(again.wait_exit(), 0)


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
