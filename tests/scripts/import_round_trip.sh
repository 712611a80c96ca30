#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# mid2ctv reads back what ctv2mid writes: for each example and for a
# generated corpus of scores at tempos from 30 to 250, ctv2mid's MIDI file,
# imported by mid2ctv and converted again, has the same tempo and note events
# and ends at the same tick. MIDI files that MuseScore 3 writes from the
# examples' MusicXML import to the examples' pitches and values.
# usage: import_round_trip.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
need_tools midicsv mscore3
mid2ctv=$build/app/mid2ctv
ctv2xml=$build/app/ctv2xml
[ -x "$mid2ctv" ] || fail "no mid2ctv at $mid2ctv"
[ -x "$ctv2xml" ] || fail "no ctv2xml at $ctv2xml"

# No dot in the directory's path: ctv2mid cuts its argument at the first ".".
work=$(mktemp -d /tmp/import_XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p run && chmod 700 run

# The tempo, the channel events and the end of track, as midicsv reads them.
events() {
    midicsv "$1" | awk -F', *' '
        $3 == "Tempo" || $3 == "Note_on_c" || $3 == "Note_off_c" || $3 == "End_track" { print $2, $3, $4, $5, $6 }'
}

# round_trip NAME: NAME.CTV to NAME.MID, imported as BACK.CTV, to BACK.MID.
round_trip() {
    local name=$1
    "$ctv2mid" "$name" || fail "ctv2mid $name failed"
    "$mid2ctv" -o BACK.CTV "$name.MID" 2>mid2ctv.err || fail "mid2ctv $name.MID: $(cat mid2ctv.err)"
    [ ! -s mid2ctv.err ] || fail "mid2ctv warns about ctv2mid's $name.MID: $(cat mid2ctv.err)"
    "$ctv2mid" BACK || fail "ctv2mid BACK failed"
    local first again
    first=$(events "$name.MID") || fail "midicsv cannot read $name.MID"
    again=$(events BACK.MID) || fail "midicsv cannot read BACK.MID"
    [ -n "$first" ] || fail "no events in $name.MID"
    if [ "$first" != "$again" ]; then
        diff <(echo "$first") <(echo "$again") | head -6 >&2
        fail "$name: the MIDI file made from the imported score differs"
    fi
    rm -f BACK.CTV BACK.MID
}

names=()
for example in "$source"/examples/*.CTV; do
    cp "$example" .
    names+=("$(basename "$example" .CTV)")
done
for name in "${names[@]}"; do
    round_trip "$name"
    "$mid2ctv" -o BACK.CTV "$name.MID"
    "$python" "$scripts/import_check.py" "$name.CTV" BACK.CTV >/dev/null ||
        fail "$name: the imported score does not have the example's notes"
    rm -f BACK.CTV
done

# The corpus: 40 scores of 150 notes and rests each, every value 1..8 with
# its dots and every accidental, keys within DO2..DO7 (the range mid2ctv
# keeps), rests alone and in runs, at tempos spread over 30..250.
"$python" - <<'PY'
import random, struct
random.seed(15)
for number in range(40):
    tempo = 30 + number * 220 // 39
    records = [struct.pack("<6h", 0, tempo, 0, 0, 0, 1 + number % 8)]
    while len(records) < 151:
        value, dots = random.randint(1, 8), random.randint(0, 2)
        if random.random() < 0.25:
            records.append(struct.pack("<6h", 15, value, dots, 0, -1, 0))
            continue
        step, accidental = random.randint(1, 36), random.randint(0, 4)
        key = 12 * ((step - 1) // 7 + 1) + [0, 2, 4, 5, 7, 9, 11][(step - 1) % 7] + {1: 1, 3: -1, 4: -2}.get(accidental, 0) + 24
        if 36 <= key <= 96:
            records.append(struct.pack("<6h", step, value, dots, accidental, 0, 0))
    with open(f"GEN{number:02d}.CTV", "wb") as out:
        out.write(b"".join(record + b" " * 20 for record in records))
PY
for score in GEN*.CTV; do
    round_trip "${score%.CTV}"
done

# MuseScore's MIDI files of the examples.
for name in "${names[@]}"; do
    "$ctv2xml" "$name.CTV" || fail "ctv2xml $name.CTV failed"
    # MuseScore 3 may abort on its first start with new settings: once more.
    mscore3 -o "$name.musescore.mid" "$name.musicxml" >mscore.log 2>&1 ||
        { [ $? -gt 128 ] && mscore3 -o "$name.musescore.mid" "$name.musicxml" >mscore.log 2>&1; } ||
        fail "MuseScore: $(tail -3 mscore.log)"
    "$mid2ctv" -o MS.CTV "$name.musescore.mid" 2>mid2ctv.err || fail "mid2ctv $name.musescore.mid: $(cat mid2ctv.err)"
    # MuseScore's file ends with the last note: the rests after it are gone.
    "$python" "$scripts/import_check.py" "$name.CTV" MS.CTV --no-trailing-rests ||
        fail "MuseScore's $name.musescore.mid does not import to the example's notes"
    rm -f MS.CTV
done
echo "ctv2mid's files of ${#names[@]} examples and 40 generated scores come back alike; MuseScore's import too"
