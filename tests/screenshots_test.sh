#!/usr/bin/env bash
# The README's pictures can be taken in this environment: three PNGs of the window's
# size (468 × 690) and one of the full screen (1920 × 1080), none empty.
set -euo pipefail
program=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$(dirname "$0")/../scripts/screenshots" --program "$program" --out "$out"
for picture in start:468x690 question-with-cue:468x690 answer-with-recitation:468x690 full-screen:1920x1080; do
  python3 - "$out/${picture%%:*}.png" "${picture#*:}" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert f"{width}x{height}" == sys.argv[2], f"{sys.argv[1]} is {width} x {height}, not {sys.argv[2]}"
assert len(data) > 10_000, f"{sys.argv[1]} is nearly empty"
print(sys.argv[1], width, height, len(data), "bytes")
PY
done
