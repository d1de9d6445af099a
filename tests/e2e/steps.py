"""Steps of a traveller's journey through the real program, shared by the end-to-end tests. Each
step starts and ends where a traveller would see it finished."""

import subprocess
import time

import pyatspi

from atspi_driver import move_pointer


def wait_until(condition, what, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.25)
    raise AssertionError(what)


def fill_registration(app, username, email, password):
    """From the sign-in screen in English to the registration form filled in, not yet sent. Returns
    the two password fields."""
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "No account? Register"))
    app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account")
    app.type_into(app.wait_for(name="Email"), email)
    app.type_into(app.wait_for(name="Username"), username)
    passwords = app.find_all(pyatspi.ROLE_PASSWORD_TEXT)
    assert len(passwords) == 2, passwords
    for field in passwords:
        app.type_into(field, password)
    return passwords


def send_registration(app):
    """From the filled-in registration form to the dashboard of the new account."""
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create account"))
    app.wait_for(name="Destinations", role=pyatspi.ROLE_PAGE_TAB)


def register(app, username, email, password):
    """From the sign-in screen in English to the dashboard of a new account."""
    fill_registration(app, username, email, password)
    send_registration(app)


def sign_in(app, username, password):
    """From the sign-in screen in English to the dashboard of an existing account."""
    app.type_into(app.wait_for(name="Username"), username)
    passwords = app.find_all(pyatspi.ROLE_PASSWORD_TEXT)
    assert len(passwords) == 1, passwords
    app.type_into(passwords[0], password)
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Login"))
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
    move_pointer(x, y)
    subprocess.run(["xdotool", "click", "--repeat", str(steps), "--delay", "50", "5"], check=True)
    time.sleep(0.5)


def sign_out(app, username, logout="Logout", login="Login", register="No account? Register"):
    """Signs out from the open profile page and lands on the sign-in screen; the button names are
    those of the language shown (English by default)."""
    if not app.exists(pyatspi.ROLE_PUSH_BUTTON, logout):
        scroll_down_over(app.wait_for(pyatspi.ROLE_HEADING, username))
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, logout))
    app.wait_for(pyatspi.ROLE_PUSH_BUTTON, login)
    app.wait_for(pyatspi.ROLE_PUSH_BUTTON, register)


def sign_out_in_french(app, username):
    """Signs out from the French profile page and lands on the French sign-in screen."""
    sign_out(app, username, "Déconnexion", "Connexion", "Pas de compte ? Inscrivez-vous")


def destination_cards(app):
    """The destination cards shown: buttons named by a destination and where it lies."""
    return [b for b in app.find_all(pyatspi.ROLE_PUSH_BUTTON) if ", " in b.name]


def search_destinations(app, text, expected):
    """Searches the catalogue from the Destinations section; waits for exactly `expected` cards."""
    app.type_into(app.wait_for(name="Search destinations by name or tag"), text)
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Search"))
    wait_until(lambda: [c.name for c in destination_cards(app)] == expected,
               "the search for %r did not find %r" % (text, expected))


def open_and_close_destination(app, card):
    """Opens a destination card's detail page, reads its name there, and goes back."""
    name = card.name.split(", ")[0]
    app.click(card)
    back = app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Back")
    app.wait_for(pyatspi.ROLE_HEADING, name)
    app.click(back)
    wait_until(lambda: not app.exists(pyatspi.ROLE_PUSH_BUTTON, "Back"), "the detail page stayed")


def plan_itinerary(app, title, names):
    """Plans `title` from the Itineraries section with the destinations `names` in that order, from
    the default 09:00 for the default 4 hours, and saves it."""
    app.click(app.wait_for(name="Itineraries", role=pyatspi.ROLE_PAGE_TAB))
    app.wait_for(pyatspi.ROLE_HEADING, "Plan a new itinerary")
    app.type_into(app.wait_for(name="Itinerary title"), title)
    for name in names:
        app.click(app.wait_for(pyatspi.ROLE_CHECK_BOX, name))
    app.wait_for(name="Available time: 4h")
    app.click(app.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Create Itinerary"))
    app.wait_for(name="Itinerary created.")


def open_itinerary_time_ranges(app, title, summary):
    """Opens the saved itinerary `title` below the form, waits for its `summary` line and returns its
    stops' time ranges."""
    scroll_down_over(app.wait_for(pyatspi.ROLE_HEADING, "Your itineraries"))
    app.click(app.wait_for(name=title))
    app.wait_for(name=summary)
    return [node.name for node in app.find_all(name=None)
            if node.name and "–" in node.name and "," not in node.name]
