#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One melody the whole way, typed into the real window: written note by note,
# played with "Suona" (the tones the speaker sent to SDL's disk audio driver),
# saved as ROAD.CTV, emptied with "Nuovo", loaded back through the chooser,
# and the editor left with "Uscita" (status 0). The score file holds the
# notes as typed, and ctv2mid turns it into MIDI with the same keys in the
# same order. Along the way the window must equal the headless frame after
# the same keys.
set -u
build=$1
source_dir=$2
window_test_name=window_whole_road
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"
check=$source_dir/tests/scripts/window_whole_road_check.py
python=/usr/bin/python3
"$python" -c 'import mido' 2>/dev/null || { echo "FAIL: $python has no mido (apt-get install python3-mido)"; exit 1; }
ctv2mid=$build/app/ctv2mid
[ -x "$ctv2mid" ] || { echo "FAIL: $ctv2mid is missing"; exit 1; }

# The headless editor starts each frame in a folder of its own with no
# score, saves and loads there, so that its chooser lists what the
# window's lists. Keys go one at a time (press): the editor drops keys typed
# while it is still busy with the one before (it empties the buffer before
# each wait), as a person would not type, so each key waits for the answer
# to the last.
mkdir "$work/headless"
frames_from=$work/headless

# The window must show what the headless editor shows after the given keys.
shows_after() {
    local what=$1
    shift
    frame_after "$work/expected.png" "$@"
    shows "$work/expected.png" "$what (keys so far: $*)"
}

# Each note: Return opens note entry on the note last written, the keys
# change it, Return stores it and the cursor moves on.
note() {
    local what=$1
    shift
    press Return "$@" Return
}

start_x 1024x768x24
start_cantova
xdotool windowfocus --sync "$win"
shows_after "the command menu at start"

press Escape
note "DO4 quarter"
note "SOL#4 dotted eighth" Up Up Up Up Right . '#'
note "a dotted eighth rest" p
note "MIb4 dotted quarter" n b Down Down Left
note "FA5 natural double-dotted quarter" Up Up Up Up Up Up Up Up + + .
note "DO5 sixty-fourth" Right Right Right Right . Down Down Down
note "MI5 quarter" Left Left Left Left - Up Up
press Home
before_play=("${pressed[@]}")

# Suona plays from the cursor; nothing is drawn while it plays, and it ends
# in the editing screen. The melody lasts 4.54 s of the audio clock, which
# is how fast the disk driver writes samples (48000 a second, 2 bytes each):
# Esc before it has played through would stop it.
press Escape 3
audio_before=$(stat -c %s "$work/audio.raw" 2>/dev/null || echo 0)
send_key Return
audio_wanted=$((audio_before + 96000 * 53 / 10))
deadline=$((SECONDS + patience))
while [ "$(stat -c %s "$work/audio.raw")" -lt "$audio_wanted" ] && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
done
[ "$(stat -c %s "$work/audio.raw")" -ge "$audio_wanted" ] ||
    { echo "FAIL: the disk audio file has not grown by 5.3 s of samples in $patience s"; exit 1; }
send_key Escape
# The headless host would hand the next key of its script to the playback's
# Esc poll; Esc in the menu leads into the editing screen just as Suona does.
# The two menus differ only in the item lit until the next choice, so the
# next key waits for the editor to be idle instead of for a picture.
idle
pressed=("${before_play[@]}" Escape 3 Escape Escape)

# File, Salvataggio, the name, Enter: the editing screen again.
press 5 Return 2 Return R O A D Return
[ -f "$work/ROAD.CTV" ] || { echo "FAIL: no ROAD.CTV after Salvataggio; the directory holds:"; ls "$work"; exit 1; }
# Kept under a name the chooser does not list.
cp "$work/ROAD.CTV" "$work/saved_road.bin"

# Nuovo empties the melody; File, Caricamento, Enter on the only entry in the
# chooser brings it back.
press Escape 4 Return
press Escape 5 Return 1 Return Return

# Uscita: nothing is modified, so the program ends at once, with status 0.
press Escape 6
send_key Return
ended || { echo "FAIL: the editor is still running $patience s after Uscita"; exit 1; }
[ "$status" = 0 ] || { echo "FAIL: the editor ended with status $status after Uscita"; cat "$work/cantova.log"; exit 1; }
cmp -s "$work/ROAD.CTV" "$work/saved_road.bin" || { echo "FAIL: ROAD.CTV changed after it was saved (load or exit wrote it)"; exit 1; }

"$python" "$check" audio "$work/audio.raw" || exit 1
"$python" "$check" score "$work/ROAD.CTV" || exit 1
(cd "$work" && "$ctv2mid" ROAD) || { echo "FAIL: ctv2mid ROAD ended with status $?"; exit 1; }
[ -f "$work/ROAD.MID" ] || { echo "FAIL: ctv2mid ROAD wrote no ROAD.MID"; exit 1; }
"$python" "$check" midi "$work/ROAD.MID" || exit 1

echo "PASS: a melody typed into the window plays, saves, loads back and converts to the same notes"
