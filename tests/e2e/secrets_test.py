"""End to end, with a Secret Service of its own: a traveller registers with a known password, plans
an itinerary and signs out. Neither the password nor the token the service issued for it may be
found in the program's files, in what it prints, in the service's log or in the accessibility
tree; the token lives in the keyring while signed in and leaves it at sign-out."""

import json
import os
import subprocess
import sys
import unittest
import urllib.error
import urllib.request

import pyatspi

from atspi_driver import JourneyCase
from steps import fill_registration, open_profile, plan_itinerary, send_registration, sign_out, wait_until

PASSWORD = "Kribi-phare-4521"
USERNAME = "essomba"


def keyring_token():
    """The token the program keeps in the Secret Service, or None."""
    found = subprocess.run(["secret-tool", "lookup", "server", "voyalo", "user", "gt_token"],
                           capture_output=True, text=True, timeout=20)
    return found.stdout.strip() or None


def itineraries_status(service_url, token):
    """The service's status for the itinerary list asked with `token`."""
    request = urllib.request.Request(service_url + "/itineraries",
                                     headers={"Authorization": "Bearer " + token})
    try:
        with urllib.request.urlopen(request, timeout=10) as answer:
            json.load(answer)
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code


def accessible_texts(root):
    """Every name, description and text that the accessibility tree offers, hidden nodes included."""
    texts = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            texts += [node.name or "", node.description or ""]
            try:
                text = node.queryText()
                texts.append(text.getText(0, -1) or "")
            except NotImplementedError:
                pass
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            continue
    return texts


def files_holding(folder, secrets):
    """The files below `folder` whose bytes hold any of `secrets`."""
    holding = []
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            with open(path, "rb") as f:
                content = f.read()
            if any(secret.encode() in content for secret in secrets):
                holding.append(path)
    return holding


class SecretsTest(JourneyCase):
    def assert_not_in_tree(self, app, secrets):
        texts = accessible_texts(app.root)
        self.assertGreater(len(texts), 20, "the accessibility tree was not read")
        for secret in secrets:
            self.assertEqual([t for t in texts if secret in t], [], "the accessibility tree shows a secret")

    def test_password_and_token_stay_secret(self):
        output_path = self.home + ".output"
        with open(output_path, "wb") as output:
            app = self.start(output)

            # Typed in, the password is in both fields, and the tree reads only a mask of its length.
            fields = fill_registration(app, USERNAME, "essomba@example.cm", PASSWORD)
            for field in fields:
                self.assertEqual(field.queryText().characterCount, len(PASSWORD))
            self.assert_not_in_tree(app, [PASSWORD])
            send_registration(app)

            wait_until(lambda: keyring_token() is not None, "no token in the keyring after registering")
            token = keyring_token()
            self.assertEqual(itineraries_status(self.service.url, token), 200)
            secrets = [PASSWORD, token]

            plan_itinerary(app, "Lake day", ["Lac Municipal", "Mont Fébé"])
            self.assert_not_in_tree(app, secrets)
            self.assertEqual(files_holding(self.home, secrets), [])

            open_profile(app)
            sign_out(app, USERNAME)
            wait_until(lambda: keyring_token() is None, "the token stayed in the keyring after signing out")
            wait_until(lambda: b"POST /logout" in self.service.log(), "the service saw no sign-out")
            self.assertEqual(itineraries_status(self.service.url, token), 401)
            self.assert_not_in_tree(app, secrets)

            app.close_window()
            self.assertEqual(app.wait_exit(), 0)

        # Nothing the run left may hold either secret, and each place looked into is a real one.
        self.assertTrue(any(name.endswith(".ini") for _, _, names in os.walk(self.home) for name in names),
                        "no preference file was written")
        self.assertEqual(files_holding(self.home, secrets), [])
        with open(output_path, "rb") as output:
            printed = output.read()
        for secret in secrets:
            self.assertNotIn(secret.encode(), printed, "the program printed a secret")
        log = self.service.log()
        self.assertIn(b"POST /register", log)
        for secret in secrets:
            self.assertNotIn(secret.encode(), log, "the service logged a secret")


if __name__ == "__main__":
    JourneyCase.stage = sys.argv.pop(1)
    unittest.main(verbosity=2)
