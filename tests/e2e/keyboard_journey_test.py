"""End to end by keyboard alone, as a traveller who uses no pointer: sign in, search, open a
destination and read it to its last line, go back, plan an itinerary with a start time and an
available time, save it, open its timeline and export it, write a biography, switch to French and
sign out. No click anywhere: every step is a key, and the focused control is on screen at every
stop."""

import glob
import json
import os
import sys
import time
import unittest
import urllib.request

import pyatspi

from atspi_driver import JourneyCase, move_pointer
from steps import biography, wait_until

USERNAME = "nkolo"
PASSWORD = "s3cret pass"


def register_through_the_service(url):
    request = urllib.request.Request(
        url.rstrip("/") + "/register",
        data=json.dumps({"username": USERNAME, "email": "nkolo@example.cm", "password": PASSWORD}).encode(),
        headers={"Content-Type": "application/json"}, method="POST")
    with urllib.request.urlopen(request, timeout=10) as answer:
        assert answer.status in (200, 201), answer.status


class KeyboardJourneyTest(JourneyCase):
    def test_whole_journey_by_keyboard(self):
        register_through_the_service(self.service.url)
        # The calendar dialog opens in the home folder when there is no documents folder.
        app = self.start(environment={"HOME": self.home})
        window = app.window_extents()
        # The pointer rests in the window's top-left corner, over no control, so that keys reach
        # the window and no hover changes what is seen.
        move_pointer(window.x + 2, window.y + 2)

        # Sign in: the focus starts in the user name.
        app.wait_for_focus(pyatspi.ROLE_TEXT, "Username")
        app.press(*list(USERNAME), pause=0.05)
        app.press("Tab")
        app.wait_for_focus(pyatspi.ROLE_PASSWORD_TEXT, "Password")
        app.press(*[("space" if c == " " else c) for c in PASSWORD], pause=0.05)
        # Enter in a field does not send the form: its button does.
        app.tab_to(pyatspi.ROLE_PUSH_BUTTON, "Login")
        app.press("space")
        app.wait_for_focus(pyatspi.ROLE_PAGE_TAB, "Destinations")
        wait_until(lambda: len(self.cards(app)) > 1, "the destinations did not load")

        # Search, open the first result and read it to its last line.
        app.tab_to(pyatspi.ROLE_TEXT, "Search destinations by name or tag")
        app.press("l", "a", "c", "Return")
        lake = "Lac Municipal, Centre-ville, Yaoundé"
        wait_until(lambda: [c.name for c in self.cards(app)][:1] == [lake], "the search found no lake")
        app.tab_to(pyatspi.ROLE_PUSH_BUTTON, lake)
        app.press("Return")
        back = app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Back")
        heading = app.wait_for(pyatspi.ROLE_HEADING, "Lac Municipal")
        app.assert_on_screen(heading)
        app.press("End", pause=1.0)
        last = self.last_text_of_detail(app)
        app.assert_on_screen(last)
        app.press("Home", pause=1.0)
        app.assert_on_screen(heading)
        self.assertTrue(back)
        # Escape goes back, and the focus to the card that opened the page.
        app.press("Escape")
        wait_until(lambda: not app.exists(pyatspi.ROLE_PUSH_BUTTON, "Back"), "the detail page stayed")
        app.wait_for_focus(pyatspi.ROLE_PUSH_BUTTON, lake)

        # Plan: to the navigation, down to Itineraries.
        app.tab_to(pyatspi.ROLE_PAGE_TAB, "Destinations", backwards=True)
        app.press("Down", "Down", "space")
        app.wait_for(pyatspi.ROLE_HEADING, "Plan a new itinerary")
        app.tab_to(pyatspi.ROLE_TEXT, "Itinerary title")
        app.press("W", "e", "e", "k", "e", "n", "d", pause=0.05)
        # The chips are one stop: Tab lands on the first, the arrows move, Space chooses.
        app.press("Tab")
        first = app.wait_for_focus(pyatspi.ROLE_CHECK_BOX)
        app.press("space", "Right", "space")
        chosen = [c.name for c in app.find_all(pyatspi.ROLE_CHECK_BOX)
                  if c.getState().contains(pyatspi.STATE_CHECKED)]
        self.assertEqual(len(chosen), 2, chosen)
        self.assertIn(first.name, chosen)
        # One Tab leaves the group for the start time; Enter opens the picker, Up an hour later.
        app.press("Tab")
        app.wait_for_focus(pyatspi.ROLE_PUSH_BUTTON, "Start time: 9:00 AM")
        app.press("Return", pause=1.0)
        app.press("Up", "Return", pause=0.5)
        app.wait_for_focus(pyatspi.ROLE_PUSH_BUTTON, "Start time: 10:00 AM")
        # The slider: End is the whole day of 12 hours, Left half an hour less.
        app.press("Tab")
        app.wait_for_focus(pyatspi.ROLE_SLIDER)
        app.press("End", "Left")
        app.wait_for(name="Available time: 11h 30m")
        app.tab_to(pyatspi.ROLE_PUSH_BUTTON, "Create Itinerary")
        app.press("space")
        app.wait_for(name="Itinerary created.")

        # The saved plan below the form, its timeline, and its calendar file.
        card = app.tab_to(pyatspi.ROLE_PUSH_BUTTON, "Weekend")
        app.assert_on_screen(card)
        app.press("Return")
        app.wait_for(name="2 stops · 11h 30m total")
        calendar = app.tab_to(pyatspi.ROLE_PUSH_BUTTON, "Add to calendar")
        # The save dialog opens on its name field, the offered name filled in; its Save button saves.
        app.press("space")
        name = app.wait_for_focus(pyatspi.ROLE_TEXT, "File name")
        self.assertTrue(biography(name).endswith(".ics"), biography(name))
        app.tab_to(pyatspi.ROLE_PUSH_BUTTON, "Save")
        app.press("space")
        wait_until(lambda: glob.glob(os.path.join(self.home, "*.ics")), "no calendar file was saved")
        app.wait_for_focus(pyatspi.ROLE_PUSH_BUTTON, calendar.name)
        app.press("Escape")
        wait_until(lambda: not app.exists(pyatspi.ROLE_PUSH_BUTTON, "Back"), "the timeline stayed")
        app.wait_for_focus(pyatspi.ROLE_PUSH_BUTTON, "Weekend")

        # The profile: a biography, saved; then French; then sign out.
        app.tab_to(pyatspi.ROLE_PAGE_TAB, "Itineraries", backwards=True)
        app.press("Down", "space")
        app.wait_for(pyatspi.ROLE_HEADING, "About me")
        field = app.tab_to(pyatspi.ROLE_TEXT, "About me")
        app.press("B", "y", "space", "t", "h", "e", "space", "l", "a", "k", "e", pause=0.05)
        app.tab_to(pyatspi.ROLE_PUSH_BUTTON, "Save")
        app.press("space")
        app.wait_for(pyatspi.ROLE_ALERT, "Bio updated.")
        self.assertEqual(biography(field), "By the lake")
        app.tab_to(pyatspi.ROLE_PUSH_BUTTON, "French")
        app.press("space")
        app.wait_for(name="Profil", role=pyatspi.ROLE_PAGE_TAB)
        app.tab_to(pyatspi.ROLE_PUSH_BUTTON, "Déconnexion")
        app.press("space")
        app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Connexion")
        app.wait_for_focus(pyatspi.ROLE_TEXT, "Nom d'utilisateur")

        app.close_window()
        self.assertEqual(app.wait_exit(), 0)

    @staticmethod
    def cards(app):
        return [b for b in app.find_all(pyatspi.ROLE_PUSH_BUTTON) if ", " in b.name]

    @staticmethod
    def last_text_of_detail(app):
        """The last text the detail page shows: its description's last piece, or the last tag."""
        texts = [n for n in app.find_all()
                 if n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) and n.name]
        assert texts, "the detail page shows no text"
        time.sleep(0.2)
        return texts[-1]


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
