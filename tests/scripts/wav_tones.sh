#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ctv2wav's sound and the editor's against the timing rule: for each example
# score, and for table scores of short notes back to back, rests, dots and
# tempos, the tones made out of ctv2wav's WAV (wav_check.py) and those of the
# headless editor's log, playing the score with "Suona" from the first note,
# must both be the tones the rule gives the score's notes, frequency, start
# and end to the sample. Then the command line:
# -o - writes the same bytes to the standard output, and failures keep
# their status and leave nothing behind.
# usage: wav_tones.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
ctv2wav=$build/app/ctv2wav
reference=$build/tests/web/web_reference
[ -x "$ctv2wav" ] || fail "no ctv2wav at $ctv2wav"
[ -x "$reference" ] || fail "no web_reference at $reference"

work=$(mktemp -d)
chmod 755 "$work"  # the unprivileged case reads from it
trap 'rm -rf "$work"' EXIT
cd "$work"

# same_tones SCORE: the editor alone with SCORE in its folder: "File",
# "Caricamento", the only file, Home to the first note, Esc, "Suona".
same_tones() {
    local score=$1 name
    name=$(basename "$score" .CTV)
    rm -rf disk log && mkdir disk log
    cp "$score" disk/
    "$reference" "$work/log" disk key:5 enter key:1 enter enter home esc key:3 enter ||
        fail "the headless editor did not play $name"
    "$ctv2wav" -o "$name.wav" "$score" || fail "ctv2wav failed on $score"
    "$python" "$scripts/wav_check.py" "$name.wav" "$score" log/tones.json
}

for score in "$source"/examples/*.CTV; do
    same_tones "$score"
done

# Every value with every dot at the fastest tempo, pitches changing from note
# to note: the short ones join on without a gap.
tokens=()
i=0
for value in 1 2 3 4 5 6 7 8 9; do
    for dots in 0 1 2; do
        tokens+=("$((2 + i % 34)):$value:$dots:$((i % 5))" "$((20 - i % 9)):$value:$dots")
        i=$((i + 1))
    done
done
make_score TABLE.CTV 250 "${tokens[@]}"
same_tones TABLE.CTV
# A rest first, rests of each value between notes, one pitch held over
# several short notes, the lowest and the highest pitch, at the slowest tempo.
make_score RESTS.CTV 30 r:4 15:4 r:9 1:8:0:4 r:6:1 36:9:0:1 4*22:9 r:1 20:2:2
same_tones RESTS.CTV
make_score QUICK.CTV 137 8*15:8 r:8:2 8*17:9:1 16:5 r:7 18:7:1:3
same_tones QUICK.CTV

# -o - gives the very bytes of the file.
cp "$source/examples/GREENSLV.CTV" .
"$ctv2wav" GREENSLV.CTV
[ -f GREENSLV.wav ] || fail "no GREENSLV.wav beside its score"
"$ctv2wav" -o - GREENSLV.CTV >stdout.wav
cmp -s GREENSLV.wav stdout.wav || fail "-o - differs from the file"
# No score, a missing one, an unknown option.
status=0
"$ctv2wav" 2>usage.txt || status=$?
[ "$status" -eq 2 ] || fail "no FILE gave status $status, not 2"
grep -qx "Try 'ctv2wav --help' for more information." usage.txt || fail "no hint at the help: $(cat usage.txt)"
status=0
"$ctv2wav" MISSING.CTV 2>missing.txt || status=$?
[ "$status" -eq 1 ] || fail "a missing score gave status $status, not 1"
[ ! -e MISSING.wav ] || fail "a missing score left MISSING.wav"
grep -q "MISSING.CTV" missing.txt || fail "the failure does not name the score: $(cat missing.txt)"
# A folder the user cannot write to: status 1, and the old WAV is kept.
mkdir locked && cp GREENSLV.CTV locked/ && echo old >locked/GREENSLV.wav && chmod 555 locked
status=0
setpriv --reuid=65534 --regid=65534 --clear-groups "$ctv2wav" locked/GREENSLV.CTV 2>locked.txt || status=$?
[ "$status" -eq 1 ] || fail "an unwritable folder gave status $status, not 1"
[ "$(cat locked/GREENSLV.wav)" == old ] || fail "the old WAV was touched"
grep -q "locked/GREENSLV.wav" locked.txt || fail "the failure does not name the output: $(cat locked.txt)"
echo "ctv2wav sounds every score as the editor plays it"
