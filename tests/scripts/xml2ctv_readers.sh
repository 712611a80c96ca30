#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# xml2ctv on MusicXML that MuseScore 3 wrote (partwise, compressed .mxl,
# and the same partwise score made timewise; tests/musicxml/music): the
# score has the file's melody pitch by pitch, each note within a
# sixty-fourth of its time. ctv2xml's MusicXML of every example and of
# seeded random scores the editor could write (every step, accidental,
# value and dots, rests moved and carrying accidentals, all eight clefs)
# comes back through xml2ctv to the same bytes, also zipped as .mxl.
# Damaged files are refused with status 1 and nothing written.
# usage: xml2ctv_readers.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$(cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
xml2ctv=$build/app/xml2ctv
ctv2xml=$build/app/ctv2xml
[ -x "$xml2ctv" ] || fail "no xml2ctv at $xml2ctv"
[ -x "$ctv2xml" ] || fail "no ctv2xml at $ctv2xml"
music=$source/tests/musicxml/music

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for file in "$music"/*.musicxml "$music"/*.mxl; do
    "$xml2ctv" -o got.ctv "$file" 2>err || fail "xml2ctv $(basename "$file"): $(cat err)"
    "$python" "$scripts/xml2ctv_check.py" "$file" got.ctv || fail "$(basename "$file"): not the file's melody"
    rm got.ctv
done
"$python" "$music/make_timewise.py" "$music/chords.musicxml" timewise.musicxml
cmp -s timewise.musicxml "$music/chords-timewise.musicxml" ||
    fail "make_timewise.py no longer makes the chords-timewise.musicxml checked in"

# The round trip, as files and as .mxl archives.
cp "$source"/examples/*.CTV .
"$python" - <<'PY'
import random, struct
random.seed(24)
for number in range(60):
    records = [struct.pack("<6h", 0, random.randint(30, 250), 0, 0, 0, 1 + number % 8)]
    for _ in range(random.randint(1, 300)):
        rest = -1 if random.random() < 0.3 else 0
        records.append(struct.pack("<6h", random.randint(1, 36), random.randint(1, 8), random.randint(0, 2),
                                   random.randint(0, 4), rest, 0))
    open(f"R{number:02d}.CTV", "wb").write(b"".join(r + b" " * 20 for r in records))
PY
for score in *.CTV; do
    name=${score%.CTV}
    "$ctv2xml" -o "$name.musicxml" "$score" || fail "ctv2xml $score failed"
    "$xml2ctv" -o "back-$name.ctv" "$name.musicxml" 2>err || fail "xml2ctv $name.musicxml: $(cat err)"
    [ ! -s err ] || fail "xml2ctv warns about ctv2xml's $name.musicxml: $(cat err)"
    cmp -s "$score" "back-$name.ctv" || fail "$score does not come back from ctv2xml and xml2ctv"
    "$python" - "$name" <<'PY'
import sys, zipfile
name = sys.argv[1]
with zipfile.ZipFile(name + ".mxl", "w", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr("META-INF/container.xml", '<?xml version="1.0" encoding="UTF-8"?>\n<container><rootfiles>'
                     f'<rootfile full-path="{name}.musicxml"/></rootfiles></container>')
    archive.write(name + ".musicxml")
PY
    "$xml2ctv" -o "mxl-$name.ctv" "$name.mxl" || fail "xml2ctv $name.mxl failed"
    cmp -s "$score" "mxl-$name.ctv" || fail "$score does not come back from its .mxl"
done

# Damaged and foreign files: a message, status 1, nothing written.
head -c 300 R00.mxl >cut.mxl
printf '<score-partwise><part id="P1"><measure>' >cut.musicxml
printf '<html><body>no score</body></html>' >page.xml
for file in cut.mxl cut.musicxml page.xml; do
    status=0
    "$xml2ctv" "$file" 2>err || status=$?
    [ "$status" == 1 ] || fail "xml2ctv $file: status $status, not 1"
    grep -q "^xml2ctv: $file: " err || fail "xml2ctv $file: no message naming it: $(cat err)"
    [ ! -e "${file%.*}.ctv" ] || fail "xml2ctv wrote a score for $file"
done
echo "xml2ctv_readers: ok"
