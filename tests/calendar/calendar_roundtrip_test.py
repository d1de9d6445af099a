#!/usr/bin/python3
"""Reads the itinerary calendar files back with an independent iCalendar reader (icalendar).

Run as: calendar_roundtrip_test.py PATH/TO/itinerary_to_ics
Each case writes a plan as the service would send it, has the application's code write its .ics
file, and checks what a calendar program would see. Expects TZ=Africa/Douala (UTC+01:00 all year),
as CTest sets it.
"""
import datetime
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

import icalendar

TOOL = None

UTC = datetime.timezone.utc

# The catalogue the plans are made from: one with a location, one with only a country, one with
# text that needs escaping, one with a long name.
DESTINATIONS = [
    {"id": "1", "name": "Mont Fébé", "country": "Cameroun", "location": "Yaoundé, Centre"},
    {"id": "2", "name": "Musée national", "country": "Cameroun"},
    {"id": "3", "name": "Zoo de Mvog-Betsi; parc, jardin\net café", "country": "Cameroun",
     "location": "Mvog-Betsi; Yaoundé, Cameroun\nentrée nord"},
    {"id": "4", "name": "Basilique Marie-Reine-des-Apôtres de Mvolyé, " * 4 + "fin", "country": "Cameroun",
     "location": "Mvolyé — " + "à côté de l'église, " * 8},
]


def entry(destination, start, end):
    return {"destination_id": destination, "start": start, "end": end}


def naive(text):
    return datetime.datetime.fromisoformat(text).replace(microsecond=0)


class CalendarRoundTrip(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, name, schedule, destinations=None, title="Plan"):
        """Runs the tool on a plan; returns the raw bytes of the file and the parsed calendar."""
        ids = [e["destination_id"] for e in schedule]
        document = {
            "itinerary": {"id": 7, "user": "u", "title": title, "destinations": ids, "schedule": schedule},
            "destinations": DESTINATIONS if destinations is None else destinations,
        }
        source = os.path.join(self.folder.name, name + ".json")
        target = os.path.join(self.folder.name, name + ".ics")
        with open(source, "w", encoding="utf-8") as f:
            json.dump(document, f, ensure_ascii=False)
        run = subprocess.run([TOOL, source, target], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(target, "rb") as f:
            raw = f.read()
        return raw, icalendar.Calendar.from_ical(raw)

    def events(self, calendar):
        return [c for c in calendar.walk() if c.name == "VEVENT"]

    def test_three_stop_plan(self):
        # Four hours from 09:00 over three stops, as the planner lays them out (floating local times).
        schedule = [
            entry("1", "2026-12-15T09:00:00.000", "2026-12-15T10:06:40.000"),
            entry("2", "2026-12-15T10:26:40.000", "2026-12-15T11:33:20.000"),
            entry("3", "2026-12-15T11:53:20.000", "2026-12-15T13:00:00.000"),
        ]
        raw, calendar = self.write("three", schedule)
        self.assertEqual(calendar.name, "VCALENDAR")
        self.assertEqual(str(calendar["VERSION"]), "2.0")
        self.assertTrue(str(calendar["PRODID"]))
        events = self.events(calendar)
        self.assertEqual(len(events), 3)
        got = [(str(e["SUMMARY"]), str(e.get("LOCATION")), e["DTSTART"].dt, e["DTEND"].dt) for e in events]
        self.assertEqual(got, [
            ("Mont Fébé", "Yaoundé, Centre",
             datetime.datetime(2026, 12, 15, 9, 0, 0), datetime.datetime(2026, 12, 15, 10, 6, 40)),
            ("Musée national", "Cameroun",
             datetime.datetime(2026, 12, 15, 10, 26, 40), datetime.datetime(2026, 12, 15, 11, 33, 20)),
            ("Zoo de Mvog-Betsi; parc, jardin\net café", "Mvog-Betsi; Yaoundé, Cameroun\nentrée nord",
             datetime.datetime(2026, 12, 15, 11, 53, 20), datetime.datetime(2026, 12, 15, 13, 0, 0)),
        ])
        # Floating: no zone on either end, no TZID parameter.
        for e in events:
            self.assertIsNone(e["DTSTART"].dt.tzinfo)
            self.assertNotIn("TZID", e["DTSTART"].params)
        # The travel between stops stays free: the events do not overlap or touch.
        for before, after in zip(events, events[1:]):
            self.assertEqual(after["DTSTART"].dt - before["DTEND"].dt, datetime.timedelta(minutes=20))
        # Identifiers: one per stop, from the plan and the stop's place in it; the stamp is UTC.
        uids = [str(e["UID"]) for e in events]
        self.assertEqual(len(set(uids)), 3)
        for index, uid in enumerate(uids):
            self.assertRegex(uid, r"^[0-9a-f]{16}-%d@voyalo$" % index)
        self.assertEqual(len({uid.split("-")[0] for uid in uids}), 1)
        for e in events:
            self.assertEqual(e["DTSTAMP"].dt.utcoffset(), datetime.timedelta(0))
        # Lines end in CRLF, as RFC 5545 asks.
        self.assertTrue(raw.endswith(b"\r\n"))
        self.assertNotIn(b"\n", raw.replace(b"\r\n", b""))

        # Saving the same plan again gives the same identifiers: calendars update, not duplicate.
        _, again = self.write("three-again", schedule)
        self.assertEqual([str(e["UID"]) for e in self.events(again)], uids)
        # Another plan gives others.
        _, other = self.write("three-other", schedule, title="Another plan")
        self.assertNotEqual([str(e["UID"]) for e in self.events(other)], uids)

    def test_special_text_and_folding(self):
        schedule = [
            entry("3", "2026-12-15T09:00:00", "2026-12-15T10:00:00"),
            entry("4", "2026-12-15T10:20:00", "2026-12-15T11:00:00"),
        ]
        raw, calendar = self.write("text", schedule)
        events = self.events(calendar)
        self.assertEqual([str(e["SUMMARY"]) for e in events], [DESTINATIONS[2]["name"], DESTINATIONS[3]["name"]])
        self.assertEqual([str(e["LOCATION"]) for e in events],
                         [DESTINATIONS[2]["location"], DESTINATIONS[3]["location"]])
        # Escaped on the wire: no raw newline inside a value, commas and semicolons with a backslash.
        unfolded = raw.replace(b"\r\n ", b"").replace(b"\r\n\t", b"")
        self.assertIn("SUMMARY:Zoo de Mvog-Betsi\\; parc\\, jardin\\net café".encode(), unfolded)
        # Folded: no line longer than 75 octets, and no fold cuts a character in two.
        lines = raw.split(b"\r\n")
        self.assertTrue(any(line.startswith(b" ") for line in lines), "the long name was not folded")
        for line in lines:
            self.assertLessEqual(len(line), 75, line)
            line.decode("utf-8")

    def test_utc_plan(self):
        # Times that carried a zone come out in UTC; an offset is converted.
        schedule = [
            entry("1", "2026-12-15T08:00:00.000Z", "2026-12-15T09:15:00.000Z"),
            entry("2", "2026-12-15T10:35:00+01:00", "2026-12-15T11:50:30.250+01:00"),
        ]
        raw, calendar = self.write("utc", schedule)
        events = self.events(calendar)
        self.assertEqual([(e["DTSTART"].dt, e["DTEND"].dt) for e in events], [
            (datetime.datetime(2026, 12, 15, 8, 0, tzinfo=UTC), datetime.datetime(2026, 12, 15, 9, 15, tzinfo=UTC)),
            (datetime.datetime(2026, 12, 15, 9, 35, tzinfo=UTC),
             datetime.datetime(2026, 12, 15, 10, 50, 30, tzinfo=UTC)),
        ])
        self.assertIn(b"DTSTART:20261215T093500Z", raw)

    def test_local_plan(self):
        # The stored wall-clock times, whatever zone the calendar is opened in.
        schedule = [
            entry("2", "2026-06-30T23:40:00", "2026-07-01T00:50:00"),
            entry("1", "2026-07-01T01:10:00.123456", "2026-07-01T02:00:00"),
        ]
        raw, calendar = self.write("local", schedule)
        events = self.events(calendar)
        self.assertEqual([(e["DTSTART"].dt, e["DTEND"].dt) for e in events],
                         [(naive(s["start"]), naive(s["end"])) for s in schedule])
        self.assertIn(b"DTSTART:20260630T234000\r\n", raw)

    def test_unknown_destination_uses_its_id(self):
        schedule = [
            entry("1", "2026-12-15T09:00:00", "2026-12-15T10:00:00"),
            entry("no-such-place", "2026-12-15T10:20:00", "2026-12-15T11:00:00"),
        ]
        _, calendar = self.write("unknown", schedule)
        events = self.events(calendar)
        self.assertEqual([str(e["SUMMARY"]) for e in events], ["Mont Fébé", "no-such-place"])
        self.assertNotIn("LOCATION", events[1])

    def test_stops_the_record_accepts_but_rfc_5545_forbids(self):
        # An end at or before its start: an event without DTEND (it takes no time). Start and end
        # in different forms: the end follows the start's form (here 09:30 UTC is 10:30 in Douala).
        schedule = [
            entry("1", "2026-12-15T09:00:00", "2026-12-15T09:00:00"),
            entry("2", "2026-12-15T12:00:00", "2026-12-15T11:00:00"),
            entry("3", "2026-12-15T09:00:00", "2026-12-15T09:30:00Z"),
            entry("1", "2026-12-15T08:00:00Z", "2026-12-15T10:00:00"),
        ]
        _, calendar = self.write("odd", schedule)
        events = self.events(calendar)
        self.assertEqual(len(events), 4)
        self.assertNotIn("DTEND", events[0])
        self.assertNotIn("DTEND", events[1])
        self.assertEqual(events[2]["DTEND"].dt, datetime.datetime(2026, 12, 15, 10, 30))
        self.assertEqual(events[3]["DTEND"].dt, datetime.datetime(2026, 12, 15, 9, 0, tzinfo=UTC))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: calendar_roundtrip_test.py PATH/TO/itinerary_to_ics")
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=2)
