#!/usr/bin/env python3
"""Fails when a folder of the application includes a folder above it, or when includes go round in a
circle (between folders, or between files).

The folders of app/ stand in one order, lowest first; a file may include its own folder and the ones
below it. Files directly in app/ (the entry point, the root view, the engine set-up) stand above all.
Outside app/, only the shared text library may be included: the client never reaches into the
service's source.

The include graph is read from the #include "..." lines themselves (no compiler needed): an include is
looked up beside the including file, then under app/, then under the repository's root, as the build's
include paths do; what is found nowhere (generated files such as *.moc) is left out.

Usage: include_layers.py SOURCE_ROOT
It first checks a small made-up tree, in which it must find every fault planted there, then
SOURCE_ROOT/app.
"""

import os
import re
import sys
import tempfile

# Lowest first. "." is the files directly in app/.
LAYERS = ["core", "platform", "themes", "assets", "l10n", "models", "services", "widgets", "screens", "."]
# Folders of the repository, outside app/, that the application may include.
SHARED_OUTSIDE = ["text"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")


def shown_folder(folder):
    return "app" if folder == "." else "app/" + folder


def folder_of(app, path):
    relative = os.path.relpath(path, app)
    parts = relative.split(os.sep)
    return "." if len(parts) == 1 else parts[0]


def resolve(root, app, including, name):
    for base in (os.path.dirname(including), app, root):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def read_graph(root):
    """Every source file of app/ with the files it includes (resolved), and includes that leave app/."""
    root = os.path.abspath(root)
    app = os.path.join(root, "app")
    edges = {}
    for folder, _, names in os.walk(app):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            targets = []
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(root, app, path, match.group(1))
                    if target:
                        targets.append((number, target))
            edges[path] = targets
    return app, edges


def find_circle(graph):
    """One circle of the directed graph {node: set(next nodes)} as a list of nodes, or None."""
    state = {}  # 1: on the current path, 2: done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for following in sorted(graph.get(node, ())):
            if state.get(following) == 1:
                return path[path.index(following):] + [following]
            if following not in state:
                circle = visit(following)
                if circle:
                    return circle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            circle = visit(node)
            if circle:
                return circle
    return None


def check(root):
    """The faults found under root/app, as lines of text, and the number of files read."""
    root = os.path.abspath(root)
    app, edges = read_graph(root)
    faults = []
    folders = {}
    files = {}
    for path, targets in sorted(edges.items()):
        shown = os.path.relpath(path, root)
        source_folder = folder_of(app, path)
        if source_folder not in LAYERS:
            faults.append(f"{shown}: folder {shown_folder(source_folder)} has no place in the layer order")
            continue
        for number, target in targets:
            target_shown = os.path.relpath(target, root)
            if os.path.commonpath([app, target]) != app:
                if target_shown.split(os.sep)[0] not in SHARED_OUTSIDE:
                    faults.append(f"{shown}:{number}: includes {target_shown}, outside the application")
                continue
            files.setdefault(path, set()).add(target)
            target_folder = folder_of(app, target)
            if target_folder == source_folder:
                continue
            folders.setdefault(source_folder, set()).add(target_folder)
            if target_folder in LAYERS and LAYERS.index(target_folder) > LAYERS.index(source_folder):
                faults.append(f"{shown}:{number}: {shown_folder(source_folder)} includes {target_shown}, "
                              f"from {shown_folder(target_folder)} above it")
    circle = find_circle(folders)
    if circle:
        faults.append("include circle between folders: " + " -> ".join(shown_folder(f) for f in circle))
    circle = find_circle(files)
    if circle:
        faults.append("include circle between files: " + " -> ".join(os.path.relpath(f, root) for f in circle))
    return faults, len(edges)


def self_test():
    """The check must find the faults it is meant to find, or a clean result proves nothing."""
    tree = {
        "app/core/failure.h": '#include "widgets/card.h"\n',        # upward
        "app/widgets/card.h": '#include "core/failure.h"\n',        # with the line above: a circle
        "app/services/search.cpp": '#include "service/src/text.h"\n#include "text/fold.h"\n',
        "app/models/a.h": '#include "b.h"\n',                      # a circle of files in one folder
        "app/models/b.h": '#include "a.h"\n#include "models.moc"\n',
        "app/gadgets/x.h": "",                                       # a folder with no place
        "service/src/text.h": "",
        "text/fold.h": "",
    }
    expected = [
        "app/core/failure.h:1: app/core includes app/widgets/card.h",
        "app/services/search.cpp:1: includes service/src/text.h, outside",
        "include circle between folders: app/core -> app/widgets -> app/core",
        "include circle between files:",
        "app/gadgets/x.h: folder app/gadgets has no place",
    ]
    with tempfile.TemporaryDirectory() as root:
        for name, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as out:
                out.write(text)
        faults, _ = check(root)
    missing = [e for e in expected if not any(f.startswith(e) for f in faults)]
    if missing or len(faults) != len(expected):
        print("the check does not find what it should; found:", *faults, "missed:", *missing, sep="\n  ")
        return 1
    print(f"the check finds all {len(expected)} faults of the made-up tree")
    return 0


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if self_test() != 0:
        return 1
    faults, count = check(argv[1])
    if count < 20:
        print(f"only {count} source files under {argv[1]}/app: wrong folder?", file=sys.stderr)
        return 1
    if faults:
        print(*faults, sep="\n")
        print(f"{len(faults)} include faults in {count} files of app/", file=sys.stderr)
        return 1
    print(f"no upward include and no include circle in {count} files of app/")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
