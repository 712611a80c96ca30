#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Alt+Enter on a plain X server without a window manager: the window fills
# the screen with the picture at the largest whole scale, and a second
# Alt+Enter brings back the 640x480 window with the picture at 1x. After
# every toggle, resize and expose the scale follows the window's real size.
set -u
build=$1
window_test_name=window_fullscreen
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"

# The expected picture on a canvas: the headless frame at a whole scale,
# centred between black bars.
on_canvas() {
    convert "$work/menu.png" -scale "$((100 * $1))%" -background black -gravity center -extent "$2" "$3"
}
# Waits for the whole screen to show the picture.
screen_shows() {
    local ae= deadline=$((SECONDS + patience))
    while :; do
        import -window root "$work/screen.png" 2>/dev/null
        ae=$(compare -metric AE "$work/screen.png" "$1" null: 2>&1)
        [ "$ae" = 0 ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.1
    done
    echo "FAIL: $2: the screen differs from the expected picture in $ae pixels"
    cp "$work/screen.png" "/tmp/${window_test_name}_screen.png" && echo "  screenshot kept in /tmp/${window_test_name}_screen.png"
    exit 1
}
window_size() { xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}'; }

frame_after "$work/menu.png"
on_canvas 2 1280x1024 "$work/full.png"
on_canvas 1 900x700 "$work/bars.png"

start_x 1280x1024x24
start_cantova
xdotool windowfocus --sync "$win"
shows "$work/menu.png" "the first window"
[ "$(window_size)" = 640x480 ] || { echo "FAIL: the first window is $(window_size)"; exit 1; }
for round in 1 2; do
    xdotool key alt+Return
    screen_shows "$work/full.png" "round $round: the full screen at 2x"
    xdotool key alt+Return
    shows "$work/menu.png" "round $round: the window again at 1x"
    [ "$(window_size)" = 640x480 ] || { echo "FAIL: round $round: the window came back as $(window_size)"; exit 1; }
done

# A resize and an expose redraw at the scale the new size takes.
xdotool windowsize --sync "$win" 900 700
shows "$work/bars.png" "the 900x700 window at 1x between bars"
xdotool windowsize --sync "$win" 1280 980
xdotool windowmove --sync "$win" 0 0
on_canvas 2 1280x980 "$work/big.png"
shows "$work/big.png" "the 1280x980 window at 2x"
xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
shows "$work/big.png" "the window exposed again"

echo "PASS: Alt+Enter fills the screen and comes back to 640x480 at 1x; resizes and exposes keep the scale"
