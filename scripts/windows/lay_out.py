#!/usr/bin/env python3
"""Lays out the runnable Windows folder from the cross build and the Qt for Windows prefix.

The program and its data come from the build; Qt's plug-ins and the QML modules that the app's QML
imports (asked of Qt's own import scanner) come from the prefix; then every DLL that any of those
files imports is found by reading the import tables with the MinGW objdump, recursively, in the
prefix and the MinGW runtime. What is found nowhere there is the system's own (KERNEL32, USER32...)
and is listed, not copied.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

OBJDUMP = "x86_64-w64-mingw32-objdump"
STRIP = "x86_64-w64-mingw32-strip"
IMPORT_SCANNER = "/usr/lib/qt6/libexec/qmlimportscanner"
# Qt's plug-ins that the program loads: the window system, the picture formats the service and the
# avatar use, and TLS through Windows' own Schannel.
PLUGINS = [
    "platforms/qwindows.dll",
    "imageformats/qjpeg.dll",
    "imageformats/qgif.dll",
    "imageformats/qico.dll",
    "tls/qschannelbackend.dll",
]
# Not needed at run time: the type descriptions are for tools.
SKIPPED_SUFFIXES = (".qmltypes", ".debug", ".a", ".prl")
# Qt Quick Controls names every style it ships as an optional import; the app sets Material, which
# builds on Basic, so the other styles are left out.
UNUSED_STYLES = re.compile(r"^QtQuick\.(Controls\.(Fusion|Imagine|Universal|Windows|macOS|iOS)|NativeStyle)(\.|$)")
# The catalogues of Qt's own texts that the app loads (qtbase and qtdeclarative).
QT_CATALOGUES = ("qtbase_fr.qm", "qtdeclarative_fr.qm")


def imported_dlls(binary: Path) -> list[str]:
    out = subprocess.run([OBJDUMP, "-p", str(binary)], check=True, capture_output=True, text=True).stdout
    return re.findall(r"^\s*DLL Name:\s*(\S+)", out, re.MULTILINE)


def mingw_runtime_dirs() -> list[Path]:
    dirs = []
    for compiler in ("x86_64-w64-mingw32-g++-posix",):
        for name in ("libstdc++-6.dll", "libgcc_s_seh-1.dll"):
            found = subprocess.run([compiler, f"-print-file-name={name}"], capture_output=True, text=True)
            path = Path(found.stdout.strip())
            if path.is_absolute() and path.exists():
                dirs.append(path.parent)
    dirs.append(Path("/usr/x86_64-w64-mingw32/lib"))
    return list(dict.fromkeys(dirs))


def copy_file(source: Path, target: Path) -> None:
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(source, target)


def copy_module_files(module_dir: Path, target: Path) -> list[Path]:
    """The files of one QML module, without the folders of other modules inside it."""
    copied = []
    for entry in sorted(module_dir.iterdir()):
        if entry.is_dir():
            # A folder without its own qmldir belongs to this module (pictures, private parts).
            if not (entry / "qmldir").exists():
                copied += copy_module_files(entry, target / entry.name)
            continue
        if entry.name.endswith(SKIPPED_SUFFIXES):
            continue
        copy_file(entry, target / entry.name)
        copied.append(target / entry.name)
    return copied


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, required=True, help="the cross build folder")
    parser.add_argument("--sdk", type=Path, required=True, help="the Qt for Windows prefix")
    parser.add_argument("--out", type=Path, required=True, help="the folder to lay out")
    args = parser.parse_args()
    project = Path(__file__).resolve().parents[2]
    stage = args.build / "stage"
    out: Path = args.out

    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    binaries = []

    copy_file(stage / "voyalo.exe", out / "voyalo.exe")
    binaries.append(out / "voyalo.exe")
    shutil.copytree(stage / "data", out / "data", ignore=shutil.ignore_patterns("*.a", "*.stamp"))
    binaries.append(out / "data" / "app.so")

    for plugin in PLUGINS:
        source = args.sdk / "plugins" / plugin
        if not source.exists():
            print(f"lay_out: Qt plug-in {plugin} is missing from {args.sdk}", file=sys.stderr)
            return 1
        copy_file(source, out / "plugins" / plugin)
        binaries.append(out / "plugins" / plugin)

    scan = subprocess.run([IMPORT_SCANNER, "-rootPath", str(project / "app"), "-importPath", str(args.sdk / "qml")],
                          check=True, capture_output=True, text=True).stdout
    modules = 0
    for module in json.loads(scan):
        path = module.get("path")
        if module.get("type") != "module" or not path or UNUSED_STYLES.match(module.get("name", "")):
            continue  # the app's own module, one that the prefix does not have, or an unused style
        module_dir = Path(path)
        relative = module_dir.relative_to(args.sdk / "qml")
        for copied in copy_module_files(module_dir, out / "qml" / relative):
            if copied.suffix == ".dll":
                binaries.append(copied)
        modules += 1

    translations = [args.sdk / "translations" / name for name in QT_CATALOGUES]
    for catalogue in translations:
        copy_file(catalogue, out / "translations" / catalogue.name)

    # Qt finds its plug-ins, QML modules and catalogues from here, relative to the program.
    (out / "qt.conf").write_text("[Paths]\nPrefix = .\nPlugins = plugins\nQmlImports = qml\n"
                                 "Translations = translations\n")

    search = [args.sdk / "bin", args.sdk / "lib"] + mingw_runtime_dirs()
    copied_dlls: dict[str, Path] = {}
    system: set[str] = set()
    pending = list(binaries)
    while pending:
        binary = pending.pop()
        for name in imported_dlls(binary):
            key = name.lower()
            if key in copied_dlls or key in system:
                continue
            found = next((d / name for d in search if (d / name).exists()), None)
            if found is None:
                # Case differs between import tables and file names on Windows.
                found = next((f for d in search if d.exists() for f in d.iterdir() if f.name.lower() == key), None)
            if found is None:
                system.add(key)
                continue
            # Every DLL beside the program, where Windows looks first for it and for app.so's.
            copy_file(found, out / found.name)
            copied_dlls[key] = out / found.name
            pending.append(out / found.name)

    # Debugging sections are of no use to a traveller (Debian's MinGW runtime alone carries 20 MB).
    executables = [p for p in out.rglob("*") if p.suffix in (".dll", ".exe", ".so")]
    subprocess.run([STRIP, "--strip-debug", *map(str, executables)], check=True)

    print(f"Laid out {out}: {len(binaries)} program files and plug-ins, {modules} QML modules, "
          f"{len(copied_dlls)} DLLs found by their import tables, {len(translations)} Qt catalogues.")
    print("Left to Windows: " + ", ".join(sorted(system)))
    # The Wine run checks that the system has each of these.
    (out.parent / "system-dlls.txt").write_text("".join(f"{name}\n" for name in sorted(system)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
