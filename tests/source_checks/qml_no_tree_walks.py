#!/usr/bin/env python3
"""Fails when a QML file of the application walks up the item tree (`x = x.parent` in a loop) to find
what it needs: a page, the screen or the session is handed to a view, never looked for.

Usage: qml_no_tree_walks.py SOURCE_ROOT
It first checks a few made-up lines, which it must tell apart, then every .qml file under SOURCE_ROOT/app.
"""

import os
import re
import sys

# An assignment of a name to its own parent: the step of every walk up the tree.
STEP = re.compile(r"\b([A-Za-z_]\w*)\s*=\s*\1\s*\.\s*parent\b")


def walks(text):
    return [number for number, line in enumerate(text.splitlines(), 1)
            if STEP.search(line.split("//")[0])]


def self_check():
    planted = {
        "for (let up = parent; up; up = up.parent) {": True,
        "while (item) item = item.parent": True,
        "    node=node.parent": True,
        "width: parent.width": False,
        "anchors.fill: parent": False,
        "up = other.parent": False,
        "// up = up.parent, said in a comment": False,
    }
    for line, expected in planted.items():
        if bool(walks(line)) != expected:
            sys.exit(f"self-check: {'missed' if expected else 'wrongly flagged'}: {line}")


def main():
    self_check()
    root = os.path.join(sys.argv[1], "app")
    faults = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith(".qml"):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    faults += [f"{os.path.relpath(path, sys.argv[1])}:{n}" for n in walks(f.read())]
    if faults:
        print("QML walks up the item tree at:\n  " + "\n  ".join(faults))
        return 1
    print("No QML file walks up the item tree.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
