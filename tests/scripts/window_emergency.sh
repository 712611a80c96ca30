#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# When nobody can answer (SIGTERM, SIGHUP, the display connection lost), a
# modified melody goes to an emergency copy beside its file, under a new name
# that replaces nothing; its path goes to stderr and the editor ends with a
# non-zero status. The copy holds the melody in every field and text, and
# the editor loads it back. An unmodified melody ends quietly with status 0.
set -u
build=$1
window_test_name=window_emergency
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"
python=$(command -v python3) || { echo "FAIL: python3 is not installed"; exit 1; }

# SONG.CTV: tempo 120, clef 4, three notes, a text in every record.
"$python" - "$work/SONG.CTV" <<'PYTHON'
import struct, sys
records = [((0, 120, 0, 0, 0, 4), "INTESTAZIONE"), ((15, 4, 1, 1, 0, 0), "PRIMA NOTA"),
           ((17, 3, 0, 3, -1, 7), "UNA PAUSA"), ((22, 5, 2, 4, 0, 0), "ULTIMA")]
with open(sys.argv[1], "wb") as out:
    for fields, text in records:
        out.write(struct.pack("<6h", *fields) + text.ljust(20).encode())
PYTHON
cp "$work/SONG.CTV" "$work/original.bin"
# The melody after the change below (clef 5): only the header's clef differs.
"$python" - "$work/SONG.CTV" "$work/expected.bin" <<'PYTHON'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[10] = 5
open(sys.argv[2], "wb").write(bytes(data))
PYTHON

loaded_keys=(5 Return 1 Return Return)         # "File", "Caricamento", the only entry
changed_keys=(Escape 1 Return Down Return)     # "Chiave": from clef 4 to 5
frame_after "$work/loaded.png" "${loaded_keys[@]}"
frame_after "$work/changed.png" "${loaded_keys[@]}" "${changed_keys[@]}"

load_song() {
    xdotool windowfocus --sync "$win"
    press "${loaded_keys[@]}"
    shows "$work/loaded.png" "SONG loaded"
}
change_song() {
    press "${changed_keys[@]}"
    shows "$work/changed.png" "the clef changed"
}
# The copy's name on stderr and its bytes.
check_copy() {
    local copy=$work/$1 what=$2
    [ -f "$copy" ] || { echo "FAIL: $what: no emergency copy"; ls "$work"; cat "$work/cantova.log"; exit 1; }
    grep -qF "$copy" "$work/cantova.log" || { echo "FAIL: $what: stderr does not name $copy"; cat "$work/cantova.log"; exit 1; }
    cmp -s "$copy" "$work/expected.bin" || { echo "FAIL: $what: the copy is not the melody"; od -c "$copy" | head; exit 1; }
    cmp -s "$work/SONG.CTV" "$work/original.bin" || { echo "FAIL: $what: SONG.CTV changed"; exit 1; }
}

# A modified melody, then the signal.
changed_then() {
    kill -"$1" "$app"
    ended || { echo "FAIL: SIG$1 did not end the editor"; exit 1; }
    local expected=$((128 + $(kill -l "$1")))
    [ "$status" = "$expected" ] || { echo "FAIL: SIG$1 with a modified melody ended with status $status"; exit 1; }
}

start_x 1024x768x24
start_cantova
load_song
change_song
changed_then TERM
check_copy SONG-emergenza-1.CTV "SIGTERM"

# A second end never replaces the first copy.
start_cantova
xdotool windowfocus --sync "$win"
press 5 Return 1 Return Down Return # the chooser lists the copy first: take SONG.CTV
shows "$work/loaded.png" "SONG loaded again"
change_song
changed_then HUP
check_copy SONG-emergenza-2.CTV "SIGHUP, beside the first copy"
cmp -s "$work/SONG-emergenza-1.CTV" "$work/expected.bin" || { echo "FAIL: the second end changed the first copy"; exit 1; }

# The copy loads back in the editor: the same melody on the screen.
start_cantova
xdotool windowfocus --sync "$win"
press 5 Return 1 Return Return
shows "$work/changed.png" "the emergency copy loaded back"
kill -TERM "$app"
ended && [ "$status" = 0 ] || { echo "FAIL: SIGTERM with the loaded copy unchanged: status ${status:-none}"; exit 1; }
rm -f "$work"/SONG-emergenza-*.CTV

# Unmodified: quietly, status 0, nothing written.
for signal in TERM HUP; do
    start_cantova
    load_song
    kill -"$signal" "$app"
    ended || { echo "FAIL: SIG$signal did not end the editor"; exit 1; }
    [ "$status" = 0 ] || { echo "FAIL: SIG$signal with an unmodified melody ended with status $status"; exit 1; }
    [ -z "$(ls "$work" | grep -- -emergenza-)" ] || { echo "FAIL: SIG$signal wrote a copy of an unmodified melody"; exit 1; }
    ! grep -q "melody" "$work/cantova.log" || { echo "FAIL: SIG$signal with an unmodified melody wrote:"; cat "$work/cantova.log"; exit 1; }
done

# The display connection lost: the X server goes away under the editor.
start_cantova
load_song
change_song
kill "$xvfb"
xvfb=
ended || { echo "FAIL: the editor did not end when the display went away"; exit 1; }
[ "$status" != 0 ] || { echo "FAIL: losing the display with a modified melody ended with status 0"; exit 1; }
check_copy SONG-emergenza-1.CTV "the display lost"

echo "PASS: SIGTERM, SIGHUP and a lost display leave a modified melody in a new copy beside its file; unmodified, the editor ends quietly"
