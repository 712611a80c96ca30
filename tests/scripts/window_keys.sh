#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Key presses in the real window reach the editor: after each step the
# window shows what the headless editor shows after the same keys.
set -u
build=$1
window_test_name=window_keys
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"


# Each step sends keys to the window and checks that it then shows what the
# headless editor shows after the same keys from the start.
# Each key waits for the answer to the one before, which the editor would
# otherwise drop.
step() {
    local name=$1
    shift
    local kind=$1
    shift
    for k in "$@"; do
        if [ "$kind" = key ]; then
            xdotool key --delay 30 "$k"
        else
            xdotool type --delay 30 "$k"
        fi
        pressed+=("$k")
        frame_after "$work/expected.png" "${pressed[@]}"
        shows "$work/expected.png" "$name"
    done
}

start_x 1024x768x24
start_cantova
xdotool windowfocus --sync "$win"
frame_after "$work/headless.png"
shows "$work/headless.png" "the command menu"

step "Down moves the highlight" key Down
cmp -s "$work/expected.png" "$work/headless.png" && { echo "FAIL: Down changed nothing, the test proves nothing"; exit 1; }
step "Up and Up again" key Up Up
step "keypad navigation with num lock off" key KP_Down
step "a digit chooses, Enter opens" key 5 Return
step "Down and Enter in the file menu" key Down Return
step "typed letters and digits" type a 1
step "Backspace" key BackSpace
step "Esc leaves the dialog" key Escape

# A fresh editor: into the edit loop, where the punctuation keys mean things.
start_cantova
xdotool windowfocus --sync "$win"
shows "$work/headless.png" "the command menu again"
step "Esc opens the edit loop" key Escape
step "Enter starts a note" key Return
step "punctuation as typed" type '#' '+' '.' '-'
step "the arrows in note entry" key Up Right
step "the note stored" key Return
cp "$work/expected.png" "$work/stored.png"
step "Ctrl+Z undoes it" key ctrl+z
cmp -s "$work/expected.png" "$work/stored.png" && { echo "FAIL: Ctrl+Z changed nothing, the test proves nothing"; exit 1; }
step "Ctrl+Shift+Z redoes it" key ctrl+shift+z
step "Ctrl+Z again, then Ctrl+Y" key ctrl+z ctrl+y

echo "PASS: keys typed into the window reach the editor as the BIOS would report them"
