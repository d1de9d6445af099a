"""End to end, a traveller's whole journey against the real service: register, search the
catalogue and open a destination, plan and save an itinerary and read its timeline, write a
biography, switch to French, start the program again (French, still signed in) and sign out."""

import sys
import unittest

import pyatspi

from atspi_driver import JourneyCase
from steps import (biography, destination_cards, open_and_close_destination, open_itinerary_time_ranges,
                   open_profile, plan_itinerary, register, save_biography, search_destinations,
                   sign_out_in_french, switch_to_french, wait_until)


class JourneyTest(JourneyCase):
    def test_whole_journey(self):
        app = self.start()
        register(app, "kemajou", "kemajou@example.cm", "s3cret pass")

        app.wait_for(pyatspi.ROLE_HEADING, "Yaoundé Destinations")
        wait_until(lambda: len(destination_cards(app)) > 1, "the destinations did not load")
        lake = "Lac Municipal, Centre-ville, Yaoundé"
        search_destinations(app, "lac", [lake, "Musée La Blackitude, Cameroon"])
        open_and_close_destination(app, destination_cards(app)[0])
        self.assertEqual(destination_cards(app)[0].name, lake)

        plan_itinerary(app, "Weekend", ["Lac Municipal", "Mont Fébé", "Musée National du Cameroun"])
        ranges = open_itinerary_time_ranges(app, "Weekend", "3 stops · 4h total")
        self.assertEqual(ranges, ["9:00 AM – 10:06 AM", "10:26 AM – 11:33 AM", "11:53 AM – 1:00 PM"])
        app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Back"))
        wait_until(lambda: not app.exists(pyatspi.ROLE_PUSH_BUTTON, "Back"), "the timeline stayed")

        open_profile(app)
        save_biography(app, "Weekends by the lake.")
        switch_to_french(app)
        app.close_window()
        self.assertEqual(app.wait_exit(), 0)

        again = self.start()
        field = open_profile(again, "Profil", "À propos de moi")
        self.assertFalse(again.exists(pyatspi.ROLE_PUSH_BUTTON, "Login"))
        self.assertEqual(biography(field), "Weekends by the lake.")
        sign_out_in_french(again, "kemajou")
        again.close_window()
        self.assertEqual(again.wait_exit(), 0)


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
