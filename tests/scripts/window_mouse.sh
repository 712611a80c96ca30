#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The mouse in a window: a quick click (press and release between two polls
# of the program) is one press, never lost; the host's pointer is hidden over
# the picture and shown off it (outside the window and on the black bars).
set -u
build=$1
window_test_name=window_mouse
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"

# How many pixels of the pointer the X server shows where it is.
x_helper pointer_pixels -lXfixes -lX11 <<'CSOURCE'
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (!image) return 1;
    long shown = 0;
    for (int i = 0; i < image->width * image->height; ++i)
        if ((image->pixels[i] >> 24) & 0xFF) ++shown;
    printf("%ld\n", shown);
    XFree(image);
    XCloseDisplay(d);
    return 0;
}
CSOURCE

start_x 1024x768x24

# Quick clicks: the left button is Enter, the right one Esc. In the edit
# loop a click starts note entry; there a left click stores the note and a
# right one leaves it. After each click the window must show what the
# headless editor shows after the same keys. (Both screens drop input
# waiting when they start, as the editor always did, so a click whose
# release comes late is still one Enter or Esc.)
frame_after "$work/menu.png"
start_cantova
xdotool windowfocus --sync "$win"
shows "$work/menu.png" "the command menu"
press Escape
# A click within half a second of the window taking the focus only brings
# it forward: the editor's own rule, timed from the focus it saw before it
# drew the edit loop.
sleep 0.6
click() {
    local button=$1 key=$2 what=$3
    xdotool click "$button"
    pressed+=("$key")
    frame_after "$work/expected.png" "${pressed[@]}"
    shows "$work/expected.png" "$what"
}
for round in 1 2; do
    click 1 Return "round $round: note entry after a quick left click"
    click 1 Return "round $round: the note stored after a quick left click"
    click 1 Return "round $round: note entry again"
    click 3 Escape "round $round: the edit loop after a quick right click"
done

# One click acts once: a click on Tempo in the command menu opens the tempo
# dialog and leaves it open for typing, whether the button is let go at
# once or held for 100 ms (a held button once gave Enter at every poll, so
# the dialog took its first Enter as the answer).
for round in 1 2 3; do
    for hold in 0 0.1; do
        start_cantova
        xdotool windowfocus --sync "$win"
        shows "$work/menu.png" "round $round: the command menu"
        press 2  # Tempo lit
        sleep 0.6  # the editor's rule for a click that brings the window forward, as above
        if [ "$hold" = 0 ]; then
            xdotool click 1
        else
            xdotool mousedown 1
            sleep "$hold"  # how long the button is held: the click itself
            xdotool mouseup 1
        fi
        pressed+=(Return)
        frame_after "$work/expected.png" "${pressed[@]}"
        shows "$work/expected.png" "round $round: the tempo dialog after a click held ${hold} s"
        press 9  # still the dialog's: the digit goes into its field
    done
done

# The pointer: shown outside the window, hidden over the picture.
# pointer shown|hidden WHERE...: moves there and waits for the pointer to
# be as said; false when it never is.
pointer() {
    local want=$1 pixels deadline=$((SECONDS + patience))
    shift
    xdotool mousemove "$@"
    while [ "$SECONDS" -lt "$deadline" ]; do
        pixels=$("$work/pointer_pixels")
        { [ "$want" = shown ] && [ "$pixels" -gt 0 ]; } || { [ "$want" = hidden ] && [ "$pixels" = 0 ]; } && return 0
        sleep 0.1
    done
    return 1
}
pointer shown 3 3 || { echo "FAIL: no pointer outside the window (the test proves nothing)"; exit 1; }
pointer hidden --window "$win" 320 240 || { echo "FAIL: the pointer shows over the picture"; exit 1; }
pointer hidden --window "$win" 630 20 || { echo "FAIL: the pointer shows over the picture's corner"; exit 1; }
pointer shown 3 3 || { echo "FAIL: the pointer stays hidden after leaving the window"; exit 1; }
# A larger window puts black bars round the picture: there it shows.
xdotool windowsize --sync "$win" 900 700
pointer shown --window "$win" 40 350 || { echo "FAIL: no pointer over the black bar"; exit 1; }
pointer hidden --window "$win" 450 350 || { echo "FAIL: the pointer shows over the picture in a larger window"; exit 1; }
pointer shown --window "$win" 450 20 || { echo "FAIL: no pointer over the bar above the picture"; exit 1; }

echo "PASS: quick clicks are seen every time; the pointer hides over the picture and shows off it"
