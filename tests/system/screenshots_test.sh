#!/usr/bin/env bash
# The README's pictures can be taken in this environment: three PNGs of the window's
# size, one of the whole 1920 × 1080 screen, four of the テスト window and the きろく view
# (its size follows the font) and its chart, and three printed pages at 60 dots an inch,
# none empty.
# Usage: screenshots_test.sh PATH/TO/tamireso PATH/TO/print_layout
set -euo pipefail
program=$1 layout=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$(dirname "$0")/../../scripts/screenshots" --program "$program" --layout "$layout" --out "$out"
read -r _ _ _ width height _ _ <<<"$("$layout" window)"
for picture in start:"$width":"$height" question-with-cue:"$width":"$height" \
  answer-with-recitation:"$width":"$height" full-screen:1920:1080 \
  quiz-start:520:620 quiz-question:520:620 quiz-wrong:520:620 quiz-results:520:620 record:-:- record-chart:-:- \
  sheet-kuku:496:702 sheet-hyakumasu-answers:496:702 sheet-record:496:702; do
  IFS=: read -r name width height <<<"$picture"
  python3 - "$out/$name.png" "$width" "$height" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
if sys.argv[2] != "-":
    expected = (int(sys.argv[2]), int(sys.argv[3]))
    assert (width, height) == expected, f"{sys.argv[1]} is {width} x {height}, not {expected[0]} x {expected[1]}"
assert len(data) > 10_000, f"{sys.argv[1]} is nearly empty"
print(sys.argv[1], width, height, len(data), "bytes")
PY
done
