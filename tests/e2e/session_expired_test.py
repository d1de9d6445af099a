"""End to end: the real service refuses a stored sign-in that has run out (401), and the traveller
sees the session-expired card, then the sign-in screen."""

import sys
import time
import unittest

import pyatspi

from atspi_driver import JourneyCase, ServiceProcess
from steps import register, scroll_down_over


class SessionExpiredTest(JourneyCase):
    def test_a_refused_token_leads_back_to_sign_in(self):
        # A service whose sign-ins last four seconds.
        self.service.stop()
        self.service = ServiceProcess(self.stage, ["--token-lifetime", "4"])
        app = self.start()
        register(app, "efoulan", "efoulan@example.cm", "s3cret pass")
        time.sleep(5)

        # The next page asks with the stored token, which the service now refuses.
        app.click(app.wait_for(name="Itineraries", role=pyatspi.ROLE_PAGE_TAB))
        # The list's card is below the planning form.
        scroll_down_over(app.wait_for(pyatspi.ROLE_HEADING, "Your itineraries"))
        app.wait_for(name="Your session has expired")
        app.wait_for(name="Please sign in again to continue.")
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Sign in again"))
        app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Login")
        self.assertIn(b" 401 ", self.service.log())

        app.close_window()
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
