"""End to end: a traveller plans "Weekend" with three destinations from 09:00 for 4 hours, saves
it, opens its timeline and reads the three time ranges."""

import json
import subprocess
import sys
import unittest
import urllib.request

import pyatspi

from atspi_driver import JourneyCase


class ItinerariesTest(JourneyCase):
    def destination_names(self):
        with urllib.request.urlopen(self.service.url + "/destinations", timeout=10) as answer:
            return [destination["name"] for destination in json.load(answer)]

    def test_plan_save_and_read_the_timeline(self):
        names = self.destination_names()[:3]
        self.assertEqual(len(names), 3)

        app = self.start()
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "No account? Register"))
        app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account")
        app.type_into(app.wait_for(name="Email"), "planner@example.cm")
        app.type_into(app.wait_for(name="Username"), "planner")
        passwords = app.find_all(pyatspi.ROLE_PASSWORD_TEXT)
        app.type_into(passwords[0], "s3cret pass")
        app.type_into(passwords[1], "s3cret pass")
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account"))

        app.click(app.wait_for(name="Itineraries", role=pyatspi.ROLE_PAGE_TAB))
        app.wait_for(pyatspi.ROLE_HEADING, "Plan a new itinerary")
        app.type_into(app.wait_for(name="Itinerary title"), "Weekend")
        for name in names:
            app.click(app.wait_for(pyatspi.ROLE_CHECK_BOX, name))
        # The defaults: 09:00 and 4 hours.
        app.wait_for(name="Available time: 4h")
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create Itinerary"))
        app.wait_for(name="Itinerary created.")

        # The saved card is below the form: scroll the page down with the mouse wheel over it.
        heading = app.wait_for(pyatspi.ROLE_HEADING, "Your itineraries")
        extents = heading.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(extents.x + 20), str(extents.y + 5)], check=True)
        subprocess.run(["xdotool", "click", "--repeat", "10", "--delay", "50", "5"], check=True)
        app.click(app.wait_for(name="Weekend"))
        app.wait_for(name="3 stops · 4h total")
        ranges = [node.name for node in app.find_all(name=None)
                  if node.name and "–" in node.name and "," not in node.name]
        self.assertEqual(ranges, ["9:00 AM – 10:06 AM", "10:26 AM – 11:33 AM", "11:53 AM – 1:00 PM"])

        app.close_window()
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
