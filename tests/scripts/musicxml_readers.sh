#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ctv2xml's MusicXML read by other programs: for each example score, and for
# a table score in each of the eight clefs with the five accidentals and the
# nine values with their dots, MuseScore 3 imports it and writes it back as
# MusicXML with the same clef, pitches with their spelling, types, dots and
# rests as the score; with bars and a key the tied notes add up to the
# score's. musicxml2ly and lilypond make a PDF from it without an error.
# usage: musicxml_readers.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
ctv2xml=$build/app/ctv2xml
check() { "$python" "$scripts/musicxml_check.py" "$@"; }
for tool in mscore3 musicxml2ly lilypond; do
    command -v "$tool" >/dev/null || fail "missing tool $tool (Debian packages musescore3, lilypond)"
done
[ -x "$ctv2xml" ] || fail "no ctv2xml at $ctv2xml"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# MuseScore runs without a display, and keeps its settings out of the home.
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p run && chmod 700 run

# musescore IN OUT: MuseScore's import of IN written back as OUT; any
# complaint about the file fails the test.
# MuseScore 3 may abort on its first start with a new settings folder; a
# crash (a status over 128) is tried once more, a refusal is not.
musescore() {
    local status=0
    mscore3 -o "$2" "$1" >"$2.log" 2>&1 || status=$?
    if [ "$status" -gt 128 ]; then
        status=0
        mscore3 -o "$2" "$1" >"$2.log" 2>&1 || status=$?
    fi
    [ "$status" = 0 ] || fail "MuseScore cannot convert $1: $(tail -3 "$2.log")"
    if grep -E -i "not a valid|error|fail" "$2.log"; then
        fail "MuseScore complains about $1"
    fi
    [ -s "$2" ] || fail "MuseScore wrote no $2"
}

# The table: every value 1..9 with 0, 1 and 2 dots as a note, each note with
# the next of the five accidentals and a step around the staff's middle
# line, each followed by a rest of its length. MuseScore 3 counts 480 ticks
# to a quarter, too coarse for a dotted 128th (22.5) and for the double
# dots of a 64th and a 128th, which its table leaves out ("musescore").
table_score() {
    local file=$1 clef=$2 middle=$3 kind=${4:-full} tokens=() i=0
    for value in 1 2 3 4 5 6 7 8 9; do
        for dots in 0 1 2; do
            if [ "$kind" == musescore ] && { [ "$value$dots" == 82 ] || [ "$value$dots" == 91 ] ||
                [ "$value$dots" == 92 ]; }; then
                continue
            fi
            tokens+=("$((middle - 4 + i % 9)):$value:$dots:$((i % 5))" "r:$value:$dots")
            i=$((i + 1))
        done
    done
    make_score "$file" 100 "${tokens[@]}"
    # The clef is the header's last field (bytes 10 and 11).
    printf "\\x$(printf %02x "$clef")" | dd of="$file" bs=1 seek=10 conv=notrunc status=none
}

# The middle line's step in each clef: the clef base less 12.
bases=(33 26 21 23 25 27 29 31)
scores=()
for clef in 1 2 3 4 5 6 7 8; do
    table_score "TABLE$clef.CTV" "$clef" $((bases[clef - 1] - 12)) musescore
    scores+=("TABLE$clef")
done
for example in "$source"/examples/*.CTV; do
    cp "$example" .
    scores+=("$(basename "$example" .CTV)")
done

for score in "${scores[@]}"; do
    "$ctv2xml" "$score.CTV" || fail "ctv2xml $score.CTV failed"
    check "$score.CTV" "$score.musicxml" --ours || fail "ctv2xml's $score.musicxml is not the score"
    musescore "$score.musicxml" "$score.back.musicxml"
    check "$score.CTV" "$score.back.musicxml" || fail "MuseScore does not read $score.musicxml as the score"
done

# With bars, a key and ties.
declare -A keys=([FRAMARTI]=F [INNOGIOI]=D [DIRAIJE]=C [GREENSLV]=Am)
declare -A times=([FRAMARTI]=4/4 [INNOGIOI]=4/4 [DIRAIJE]=2/4 [GREENSLV]=3/4)
for score in "${!keys[@]}"; do
    "$ctv2xml" --time "${times[$score]}" --key "${keys[$score]}" -o "$score.bars.musicxml" "$score.CTV" ||
        fail "ctv2xml --time --key $score.CTV failed"
    grep -q "<tie type=\"start\"/>" "$score.bars.musicxml" || [ "$score" != GREENSLV ] ||
        fail "GREENSLV in 3/4 from its first note has notes across bar lines, but no tie"
    check "$score.CTV" "$score.bars.musicxml" --ours --bars || fail "$score.bars.musicxml is not the score"
    musescore "$score.bars.musicxml" "$score.bars.back.musicxml"
    check "$score.CTV" "$score.bars.back.musicxml" --bars || fail "MuseScore does not read $score.bars.musicxml"
done
table_score TIED.CTV 1 21 musescore
# ctv2xml itself writes all 27 lengths.
table_score FULL.CTV 4 11
"$ctv2xml" FULL.CTV || fail "ctv2xml FULL.CTV failed"
check FULL.CTV FULL.musicxml --ours || fail "ctv2xml's FULL.musicxml is not the score"
"$ctv2xml" --time 5/8 --key Eb -o TIED.bars.musicxml TIED.CTV || fail "ctv2xml --time 5/8 failed"
check TIED.CTV TIED.bars.musicxml --ours --bars || fail "TIED.bars.musicxml is not the score"
musescore TIED.bars.musicxml TIED.bars.back.musicxml
check TIED.CTV TIED.bars.back.musicxml --bars || fail "MuseScore does not read TIED.bars.musicxml as the score"

# An upbeat and beams: GREENSLV barred from its upbeat has no note across a
# bar line; a melody of eighths, sixteenths and thirty-seconds in 4/4 after
# an upbeat of an eighth is beamed by quarter, and MuseScore reads back the
# pickup as an implicit measure 0 and the same beams.
"$ctv2xml" --time 3/4 --key Am --pickup 1/4 -o GREENSLV.pickup.musicxml GREENSLV.CTV || fail "ctv2xml --pickup failed"
! grep -q "<tie " GREENSLV.pickup.musicxml || fail "GREENSLV barred from its upbeat still has ties"
make_score BEAMS.CTV 100 19:5 15:5 16:5 17:5 18:5 19:6 20:6 21:6 22:6 21:5:1 20:6 r:5 18:5 17:6 16:6 15:5 16:4 \
    17:7 18:7 19:6:1 20:5
"$ctv2xml" --time 4/4 --pickup 1/8 -o BEAMS.musicxml BEAMS.CTV || fail "ctv2xml --pickup 1/8 failed"
musescore BEAMS.musicxml BEAMS.back.musicxml
beams() {
    "$python" - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET
for measure in ET.parse(sys.argv[1]).getroot().iter("measure"):
    notes = []
    for note in measure.iter("note"):
        beams = ",".join(beam.text for beam in note.findall("beam"))
        notes.append(("rest " if note.find("rest") is not None else "") + note.findtext("type") +
                     (" " + beams if beams else ""))
    print(measure.get("number"), measure.get("implicit", ""), "; ".join(notes))
PY
}
expected="0 yes eighth
1  eighth begin; eighth end; eighth begin; eighth end; 16th begin,begin; 16th continue,continue; \
16th continue,continue; 16th end,end; eighth begin; 16th end,backward hook
2  rest eighth; eighth; 16th begin,begin; 16th continue,end; eighth end; quarter; 32nd begin,begin,begin; \
32nd continue,continue,end; 16th continue,continue; 16th end,end
3  32nd"
[ "$(beams BEAMS.musicxml)" == "$expected" ] || fail "ctv2xml's beams: $(beams BEAMS.musicxml)"
[ "$(beams BEAMS.back.musicxml)" == "$expected" ] || fail "MuseScore reads other beams: $(beams BEAMS.back.musicxml)"
[ "$(grep -c '<measure number="0" implicit="yes"' GREENSLV.pickup.musicxml)" == 1 ] || fail "no implicit measure 0"
musescore GREENSLV.pickup.musicxml GREENSLV.pickup.back.musicxml
grep -q '<measure number="0" implicit="yes"' GREENSLV.pickup.back.musicxml || fail "MuseScore reads no pickup"
check GREENSLV.CTV GREENSLV.pickup.back.musicxml --bars || fail "MuseScore does not read the pickup's notes"

# LilyPond: the examples, one table and the tied table, side by side.
engrave() {
    local file=$1 stem=${1%.musicxml}
    musicxml2ly -o "$stem.ly" "$file" >"$stem.ly.log" 2>&1 || { echo "musicxml2ly $file: $(tail -3 "$stem.ly.log")"; return 1; }
    lilypond -o "$stem" "$stem.ly" >"$stem.pdf.log" 2>&1 || { echo "lilypond $file: $(tail -3 "$stem.pdf.log")"; return 1; }
    if grep -i "error" "$stem.ly.log" "$stem.pdf.log"; then
        echo "an error in engraving $file"
        return 1
    fi
    [ -s "$stem.pdf" ] || { echo "no $stem.pdf"; return 1; }
}
pids=()
for file in FRAMARTI.musicxml INNOGIOI.musicxml DIRAIJE.musicxml GREENSLV.musicxml FULL.musicxml \
    TIED.bars.musicxml GREENSLV.bars.musicxml GREENSLV.pickup.musicxml BEAMS.musicxml; do
    engrave "$file" >"$file.engrave" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
[ "$status" == 0 ] || fail "LilyPond: $(cat ./*.engrave)"
echo "MuseScore and LilyPond read ${#scores[@]} scores and 5 scores with bars as their scores"
