#!/usr/bin/env bash
# The README's pictures can be taken in this environment: three PNGs of the window's
# size (468 × 690), not empty.
set -euo pipefail
program=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$(dirname "$0")/../scripts/screenshots" --program "$program" --out "$out"
for picture in start question-with-cue answer-with-recitation; do
  python3 - "$out/$picture.png" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (468, 690), f"{sys.argv[1]} is {width} x {height}"
assert len(data) > 10_000, f"{sys.argv[1]} is nearly empty"
print(sys.argv[1], width, height, len(data), "bytes")
PY
done
