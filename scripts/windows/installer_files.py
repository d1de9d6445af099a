#!/usr/bin/env python3
"""Writes the installer's file list (WiX) for a laid-out folder: wixl-heat's components, one per file,
with the files at the folder's top placed in the install folder itself (heat puts them in a
sub-folder named ".").  Usage: installer_files.py FOLDER >files.wxs, run beside FOLDER."""

import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

WIX = "http://schemas.microsoft.com/wix/2006/wi"


def main() -> int:
    folder = Path(sys.argv[1])
    files = sorted(str(p) for p in folder.rglob("*") if p.is_file())
    heat = subprocess.run(["wixl-heat", "--prefix", f"{folder}/", "--directory-ref", "INSTALLDIR",
                           "--component-group", "VoyaloFiles", "--var", "var.SourceDir", "--win64"],
                          input="\n".join(files) + "\n", check=True, capture_output=True, text=True).stdout
    ET.register_namespace("", WIX)
    root = ET.fromstring(heat)
    for parent in list(root.iter()):
        for child in list(parent):
            if child.tag == f"{{{WIX}}}Directory" and child.get("Name") == ".":
                at = list(parent).index(child)
                parent.remove(child)
                for offset, grandchild in enumerate(list(child)):
                    parent.insert(at + offset, grandchild)
    sys.stdout.write(ET.tostring(root, encoding="unicode", xml_declaration=True) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
