"""End to end: a new traveller searches the destinations, opens the one found and comes back, then
opens one of the recommendations."""

import sys
import time
import unittest

import pyatspi

from atspi_driver import JourneyCase


class DestinationsTest(JourneyCase):
    def register(self, app):
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "No account? Register"))
        app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account")
        app.type_into(app.wait_for(name="Email"), "nkolo@example.cm")
        app.type_into(app.wait_for(name="Username"), "nkolo")
        passwords = app.find_all(pyatspi.ROLE_PASSWORD_TEXT)
        self.assertEqual(len(passwords), 2)
        app.type_into(passwords[0], "s3cret pass")
        app.type_into(passwords[1], "s3cret pass")
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account"))

    def cards(self, app):
        # The cards are the buttons named by a destination and where it lies.
        return [b for b in app.find_all(pyatspi.ROLE_PUSH_BUTTON) if ", " in b.name]

    def wait_until(self, condition, what, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.25)
        self.fail(what)

    def test_search_open_back_and_recommendations(self):
        app = self.start()
        self.register(app)

        app.wait_for(pyatspi.ROLE_HEADING, "Yaoundé Destinations")
        self.wait_until(lambda: len(self.cards(app)) > 1, "the destinations did not load")
        app.type_into(app.wait_for(name="Search destinations by name or tag"), "lac")
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Search"))
        found = ["Lac Municipal, Centre-ville, Yaoundé", "Musée La Blackitude, Cameroon"]
        self.wait_until(lambda: [c.name for c in self.cards(app)] == found, "the search found something else")

        app.click(self.cards(app)[0])
        back = app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Back")
        app.wait_for(pyatspi.ROLE_HEADING, "Lac Municipal")
        app.click(back)
        self.wait_until(lambda: not app.exists(pyatspi.ROLE_PUSH_BUTTON, "Back"), "the detail page stayed")
        # The search page as it was left: the same results.
        self.assertEqual([c.name for c in self.cards(app)], found)

        app.click(app.wait_for(name="Recommendations", role=pyatspi.ROLE_PAGE_TAB))
        app.wait_for(pyatspi.ROLE_HEADING, "Picked for you")
        self.wait_until(lambda: len(self.cards(app)) > 0, "no recommendations")
        first = self.cards(app)[0]
        name = first.name.split(", ")[0]
        app.click(first)
        back = app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Back")
        app.wait_for(pyatspi.ROLE_HEADING, name)
        app.click(back)
        app.wait_for(pyatspi.ROLE_HEADING, "Picked for you")
        self.wait_until(lambda: not app.exists(pyatspi.ROLE_PUSH_BUTTON, "Back"), "the detail page stayed")

        app.close_window()
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
