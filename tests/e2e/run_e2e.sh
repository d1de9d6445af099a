#!/usr/bin/env bash
# Runs one end-to-end test script inside its own D-Bus session with the accessibility bus up.
# Usage: run_e2e.sh STAGE_DIR TEST_SCRIPT
set -euo pipefail
stage="$1"
script="$2"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill "$launcher" 2>/dev/null || true' EXIT
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility binding belongs to the system's Python.
/usr/bin/python3 "$script" "$stage"
