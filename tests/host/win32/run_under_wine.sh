#!/bin/sh
# Runs a Windows program under Wine in the build's own prefix (WINEPREFIX), made on first use.
# Two tests starting at once wait for each other while the prefix is made.
set -eu
: "${WINEPREFIX:?WINEPREFIX must name the prefix folder}"
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait || true
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
