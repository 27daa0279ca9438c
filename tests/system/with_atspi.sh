#!/usr/bin/env bash
# Runs a command with a live accessibility bus, as a desktop with a screen reader has:
# a private D-Bus session with the AT-SPI bus in it, and Qt's bridge switched on.
# Usage: scripts/with-xvfb tests/system/with_atspi.sh COMMAND...
set -euo pipefail
if [ -z "${TAMIRESO_ATSPI:-}" ]; then
  export TAMIRESO_ATSPI=1 HOME=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  exec dbus-run-session -- "$0" "$@" 2> >(grep -v "fd limit" >&2)
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
trap 'kill $bus 2>/dev/null' EXIT
sleep 0.5
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
