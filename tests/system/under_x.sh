#!/usr/bin/env bash
# Starts the real program in a real X server, checks that its window appears with the
# designed client size, title and class, presses "おわる" with the mouse and expects
# exit code 0.
# Usage: scripts/with-xvfb tests/system/under_x.sh PATH/TO/tamireso PATH/TO/print_layout DESKTOP_ENTRY
set -euo pipefail
program=$1 layout=$2 desktop_entry=$3
"$program" &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; kill "$pid"; exit 1; }

read -r _ _ _ width height _ _ <<<"$("$layout" window)"
size=$(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
name=$(xdotool getwindowname "$window")
echo "window '$name' $size"
[ "$size" = "${width}x${height}" ] || { echo "expected a ${width}x${height} client area"; kill "$pid"; exit 1; }
[ "$name" = Tamireso ] || { echo "expected the title Tamireso"; kill "$pid"; exit 1; }
# The desktop entry's StartupWMClass must name the window's class, so that the window
# is grouped with its menu entry.
class=$(xprop -id "$window" WM_CLASS | sed 's/.*= //')
wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
echo "WM_CLASS $class"
[[ "$class" == *", \"$wanted\"" ]] || { echo "expected the class $wanted"; kill "$pid"; exit 1; }

# The window carries the program's icon (drawn by Qt's SVG icon engine).
icon=0
for _ in $(seq 50); do xprop -id "$window" _NET_WM_ICON | grep -q "Icon (" && { icon=1; break; }; sleep 0.1; done
[ $icon = 1 ] || { echo "the window has no icon"; kill "$pid"; exit 1; }
echo "window icon set"

sleep 0.3
read -r x y <<<"$("$layout" --centre Button2)" # "おわる"
xdotool mousemove --window "$window" "$x" "$y" click 1
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "still running after おわる"; kill "$pid"; exit 1; fi
wait "$pid"
echo "exit code 0"
