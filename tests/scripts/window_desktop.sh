#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as desktops expect it: it carries the desktop icon's drawing
# (_NET_WM_ICON, pixel for pixel the 64x64 PNG of the icon theme), its
# WM_CLASS class is the desktop entry's StartupWMClass, it is no dialog
# (no WM_TRANSIENT_FOR), and nothing reaches stderr with XDG_RUNTIME_DIR unset.
set -u
build=$1
source_dir=$2
window_test_name=window_desktop
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"
python=/usr/bin/python3

start_x 1024x768x24
unset XDG_RUNTIME_DIR
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$cantova") 2>"$work/cantova.log" &
app=$!
win=$(find_window '^Cantova$')
[ -n "$win" ] || { echo "FAIL: no Cantova window"; cat "$work/cantova.log"; exit 1; }
frame_after "$work/menu.png"
shows "$work/menu.png" "the command menu"

class=$(xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
wmclass=$(sed -n 's/^StartupWMClass=//p' "$source_dir/desktop/org.cantova.cantova.desktop")
[ -n "$class" ] && [ "$class" = "$wmclass" ] || { echo "FAIL: WM_CLASS class '$class', the desktop entry's '$wmclass'"; exit 1; }

transient=$(xprop -id "$win" WM_TRANSIENT_FOR)
[[ "$transient" == *"not found"* ]] || { echo "FAIL: the main window is transient: $transient"; exit 1; }

xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon.txt"
convert "$build/desktop/icons/64x64/apps/cantova.png" -depth 8 rgba:"$work/icon.rgba"
"$python" - "$work/icon.txt" "$work/icon.rgba" <<'PYTHON' || exit 1
import sys
text = open(sys.argv[1]).read()
if "=" not in text:
    sys.exit("FAIL: the window has no _NET_WM_ICON")
numbers = [int(n) for n in text.split("=", 1)[1].replace(",", " ").split()]
width, height, pixels = numbers[0], numbers[1], numbers[2:2 + numbers[0] * numbers[1]]
rgba = open(sys.argv[2], "rb").read()
want = []
for i in range(0, len(rgba), 4):
    r, g, b, a = rgba[i:i + 4]
    want.append((a << 24) | (r << 16) | (g << 8) | b if a else 0)
if (width, height) != (64, 64):
    sys.exit(f"FAIL: the window icon is {width}x{height}, not 64x64")
differing = sum(1 for p, w in zip(pixels, want) if (p & 0xFFFFFFFF) != w)
if differing or len(pixels) != len(want):
    sys.exit(f"FAIL: the window icon differs from the theme's 64x64 icon in {differing} pixels")
PYTHON

kill "$app" && wait "$app" 2>/dev/null
app=
[ ! -s "$work/cantova.log" ] || { echo "FAIL: stderr with XDG_RUNTIME_DIR unset: $(cat "$work/cantova.log")"; exit 1; }

# No display and no XDG_RUNTIME_DIR: the editor's one line, nothing else.
env -u DISPLAY "$cantova" 2>"$work/nodisplay.log"
[ "$(wc -l <"$work/nodisplay.log")" = 1 ] && grep -q '^cantova: No display available' "$work/nodisplay.log" ||
    { echo "FAIL: without a display: $(cat "$work/nodisplay.log")"; exit 1; }

echo "PASS: the window has the desktop's icon and class, is no dialog, and says nothing on stderr without XDG_RUNTIME_DIR"
