#!/usr/bin/env python3
"""The installer's tables, read with msitools: product, version, per-user scope, install folder,
Start-menu entry with its icon, and the files the program needs to start.

Usage: installer_tables_test.py WINDOWS_BUILD"""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

WINDOWS_BUILD = None


def table(msi, name):
    """Rows of one table as dictionaries (msiinfo export: names, types, table name, then rows)."""
    # msiinfo writes a table's binary cells (the Icon table's icons) into a folder named after the
    # table in its working folder: a temporary one, not the checkout.
    with tempfile.TemporaryDirectory() as folder:
        lines = subprocess.run(["msiinfo", "export", os.path.abspath(msi), name], check=True, capture_output=True,
                               text=True, cwd=folder).stdout.splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


class InstallerTablesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        found = glob.glob(os.path.join(WINDOWS_BUILD, "voyalo-*.msi"))
        assert len(found) == 1, found
        cls.msi = found[0]

    def test_product_and_scope(self):
        properties = {row["Property"]: row["Value"] for row in table(self.msi, "Property")}
        self.assertEqual(properties["ProductName"], "Voyalo")
        # 0.1.0+1 as Windows Installer writes versions.
        self.assertEqual(properties["ProductVersion"], "0.1.0.1")
        self.assertEqual(properties["ARPPRODUCTICON"], "voyalo.ico")
        # Per user: no ALLUSERS, and the package says it needs no administrator rights (word count
        # bit 8).
        self.assertNotIn("ALLUSERS", properties)
        summary = subprocess.run(["msiinfo", "suminfo", self.msi], check=True, capture_output=True,
                                 text=True).stdout
        source = int(summary.split("Source:")[1].split()[0])
        self.assertTrue(source & 8, summary)
        self.assertIn("Version 0.1.0+1", summary)

    def test_install_folder_and_shortcut(self):
        directories = {row["Directory"]: row for row in table(self.msi, "Directory")}
        install = directories["INSTALLDIR"]
        self.assertEqual(install["DefaultDir"], "Voyalo")
        programs = directories[install["Directory_Parent"]]
        self.assertEqual((programs["DefaultDir"], programs["Directory_Parent"]), ("Programs", "LocalAppDataFolder"))

        shortcuts = table(self.msi, "Shortcut")
        self.assertEqual(len(shortcuts), 1, shortcuts)
        shortcut = shortcuts[0]
        self.assertEqual((shortcut["Directory_"], shortcut["Name"], shortcut["Target"], shortcut["Icon_"]),
                         ("ProgramMenuFolder", "Voyalo", "[INSTALLDIR]voyalo.exe", "voyalo.ico"))
        self.assertEqual([row["Name"] for row in table(self.msi, "Icon")], ["voyalo.ico"])

    def test_files_to_start_with(self):
        files = {row["FileName"].split("|")[-1].lower() for row in table(self.msi, "File")}
        for needed in ["voyalo.exe", "app.so", "qt.conf", "qt6core.dll", "qt6quick.dll", "qwindows.dll",
                       "qschannelbackend.dll", "qtquick2plugin.dll", "qmldir", "libstdc++-6.dll",
                       "libqt6keychain.dll", "libical.dll", "icuuc72.dll", "voyaloicons.ttf", "qtbase_fr.qm"]:
            self.assertIn(needed, files)
        # Only the styles the app uses.
        self.assertNotIn("qtquickcontrols2fusionstyleplugin.dll", files)


if __name__ == "__main__":
    WINDOWS_BUILD = sys.argv.pop(1)
    unittest.main(verbosity=2)
