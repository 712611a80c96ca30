#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two editors with one file open. The second says, as it loads the file,
# that another editor has it open. When the second has saved, the first
# editor's save asks before replacing that work: N keeps the second editor's
# file byte for byte, S writes the first editor's melody.
set -u
build=$1
window_test_name=window_two_editors
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"
python=$(command -v python3) || { echo "FAIL: python3 is not installed"; exit 1; }

# SONG.CTV with clef 4; ours.bin with clef 5 (the first editor's change),
# theirs.bin with clef 3 (the second's).
"$python" - "$work" <<'PYTHON'
import struct, sys
records = [((0, 120, 0, 0, 0, 4), ""), ((15, 4, 1, 1, 0, 0), "PRIMA NOTA"), ((22, 5, 2, 4, 0, 0), "")]
data = bytearray(b"".join(struct.pack("<6h", *f) + t.ljust(20).encode() for f, t in records))
open(sys.argv[1] + "/SONG.CTV", "wb").write(data)
for name, clef in (("ours.bin", 5), ("theirs.bin", 3)):
    data[10] = clef
    open(sys.argv[1] + "/" + name, "wb").write(data)
PYTHON

loaded_keys=(5 Return 1 Return Return) # "File", "Caricamento", the only entry
frame_after "$work/loaded.png" "${loaded_keys[@]}"
save_keys=(Escape 5 Return 2 Return Return) # to the menu, "File", "Salvataggio", the name it has

keys_to() {
    xdotool windowfocus --sync "$1"
    local k
    for k in "${@:2}"; do
        send_key "$k"
        idle
    done
}
song_is() {
    cmp -s "$work/SONG.CTV" "$work/$1" || { echo "FAIL: $2: SONG.CTV is not $1"; od -An -tx1 -N12 "$work/SONG.CTV"; exit 1; }
}

start_x 1024x768x24
start_cantova
first=$app
first_win=$win
press "${loaded_keys[@]}" Escape 1 Return Down Return # clef 5

# The second editor; the first keeps its lock.
app=
keep_recovery=1 start_cantova
second=$app
second_win=$win
keys_to "$second_win" "${loaded_keys[@]}"
import -window "$second_win" "$work/told.png"
[ "$(compare -metric AE "$work/told.png" "$work/loaded.png" null: 2>&1)" != 0 ] ||
    { echo "FAIL: the second editor loaded the file another editor has open and said nothing"; exit 1; }
keys_to "$second_win" Return # the line read
win=$second_win
shows "$work/loaded.png" "the second editor, SONG loaded after its line"
keys_to "$second_win" Escape 1 Return Up Return "${save_keys[@]}" # clef 3, saved
song_is theirs.bin "the second editor saved"

# The first editor saves: asked; N writes nothing.
keys_to "$first_win" "${save_keys[@]}" N
song_is theirs.bin "the first editor answered N"
# Asked again, since the file is still not the one it read: S writes.
keys_to "$first_win" "${save_keys[@]}" S
song_is ours.bin "the first editor answered S"
# Now the first editor knows the file it wrote: no question.
keys_to "$first_win" Escape 1 Return Down Return "${save_keys[@]}" # clef 6
[ "$(od -An -tu1 -j10 -N1 "$work/SONG.CTV" | tr -d ' ')" = 6 ] ||
    { echo "FAIL: the first editor's next save of its own file did not write"; exit 1; }
kill -9 "$second" "$first" 2>/dev/null
app=
echo "PASS: the second editor says the file is open elsewhere; the first editor's save over the second's asks, N keeps the second's bytes, S writes its own, its next save asks nothing"
