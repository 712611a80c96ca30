#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# No note holds the editor hostage: a file may carry tempo 1, which makes a
# quarter note sound for a minute. Esc ends such a tone at once, both in a
# Space preview and in "Suona", and the window's close request is answered
# while the tone sounds.
set -u
build=$1
source_dir=$2
window_test_name=window_long_tone
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"
python=$(command -v python3) || { echo "FAIL: python3 is not installed"; exit 1; }

x_helper close_window -lX11 <"$(dirname "${BASH_SOURCE[0]}")/close_window.c"

# Tempo 1: LA4 and SOL4 as quarter notes, a minute each.
"$python" "$source_dir/tests/scripts/convert_make_score.py" "$work/SLOW.CTV" 1 20:4 18:4

loaded_keys=(5 Return 1 Return Return)  # "File", "Caricamento", the only entry
frame_after "$work/loaded.png" "${loaded_keys[@]}"

# The question comes in the picture on a server without fonts for a box.
start_x 1024x768x24 -fp built-ins

# Space on the first note, Esc a moment later: the tone ends and the next
# key is answered at once, not a minute later.
frame_after "$work/moved.png" "${loaded_keys[@]}" space
frame_after "$work/space.png" "${loaded_keys[@]}" space Right
start_cantova
xdotool windowfocus --sync "$win"
press "${loaded_keys[@]}"
shows "$work/loaded.png" "SLOW loaded"
send_key space
sounding "Space on a minute-long note"
send_key Escape
shows "$work/moved.png" "the cursor moved on after Esc ended a minute-long preview"
send_key Right
shows "$work/space.png" "the edit loop answering after Esc on a minute-long preview"

# "Suona": Esc stops the melody in its first note.
frame_after "$work/played.png" "${loaded_keys[@]}" Escape 3 Return
start_cantova
xdotool windowfocus --sync "$win"
press "${loaded_keys[@]}"
shows "$work/loaded.png" "SLOW loaded again"
press Escape 3
send_key Return
sounding "Suona on a minute-long note"
send_key Escape
shows "$work/played.png" "the edit loop after Esc on a minute-long note of Suona"

# The close request during a minute-long note: the question comes while it
# sounds (over the page as Space left it, before the cursor's move is drawn),
# and after Annulla the editor goes on.
changed_keys=(Escape 1 Return Down Return)
frame_after "$work/changed.png" "${loaded_keys[@]}" "${changed_keys[@]}" space
frame_after "$work/question.png" "${loaded_keys[@]}" "${changed_keys[@]}" close
start_cantova
xdotool windowfocus --sync "$win"
press "${loaded_keys[@]}" "${changed_keys[@]}"
send_key space
sounding "Space on a minute-long note after the change"
"$work/close_window" "$win"
shows "$work/question.png" "the close question during a minute-long note"
send_key Escape
shows "$work/changed.png" "the picture after Annulla"
kill -0 "$app" 2>/dev/null || { echo "FAIL: Annulla ended the editor"; exit 1; }

echo "PASS: Esc ends a minute-long tone at once, and the close question comes while one sounds"
