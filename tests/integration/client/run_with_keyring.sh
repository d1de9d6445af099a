#!/usr/bin/env bash
# Runs a test in a D-Bus session of its own, with a Secret Service (gnome-keyring) and a home folder
# of its own, so that no keyring of the user is touched.
# Usage: run_with_keyring.sh unlocked|absent|nobus TEST [ARGS...]
#   unlocked: a login keyring exists and is unlocked, as on a desktop after signing in
#   absent:   the Secret Service can be started, but there is no keyring, as on a headless machine
#   nobus:    no session bus at all, and no display to autolaunch one through
set -euo pipefail

if [ "$1" = nobus ] && [ -z "${VOYALO_TEST_KEYRING:-}" ]; then
  home="$(mktemp -d)"
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  shift
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$home/run" \
    XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    VOYALO_TEST_KEYRING=nobus "$@"
  exit
fi

if [ -z "${VOYALO_TEST_KEYRING:-}" ]; then
  home="$(mktemp -d)"
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  # The bus starts the keyring daemon on demand with the environment it was given here.
  HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" VOYALO_TEST_KEYRING="$1" dbus-run-session -- "$0" "$@"
  exit
fi

mode="$1"
shift
if [ "$mode" = unlocked ]; then
  # Creates the login keyring with this password on first use and leaves it unlocked.
  eval "$(printf test | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
fi
"$@"
