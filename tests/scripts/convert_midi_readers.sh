#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Converts scores with the real ctv2mid and reads every MIDI file back with two
# independent readers, midicsv and mido, which must see the same events; one
# melody is rendered by timidity to a WAV as long as the melody.
# usage: convert_midi_readers.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
need_tools midicsv timidity
# timidity's own configuration names a sound font Debian installs only as a
# recommendation; this one is installed by name, and handed over explicitly.
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
[ -f "$soundfont" ] || fail "no sound font at $soundfont (Debian package timgm6mb-soundfont)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "soundfont $soundfont" >timidity.cfg

# The channel events and the end of track as midicsv sees them.
midicsv_events() {
    midicsv "$1" | awk -F', *' '
        $3 == "Note_on_c"  { print $2, "on", $5 }
        $3 == "Note_off_c" { print $2, "off", $5 }
        $3 == "End_track"  { print $2, "end", 0 }'
}

# check_midi FILE NOTES END_TICK: both readers agree, with NOTES Note Ons and
# the end of track at END_TICK.
check_midi() {
    local file=$1 notes=$2 end=$3
    local by_mido by_csv
    by_mido=$("$python" "$scripts/convert_read_midi.py" "$file") || fail "mido cannot read $file"
    by_csv=$(midicsv_events "$file") || fail "midicsv cannot read $file"
    [ "$by_mido" == "$by_csv" ] || fail "$file: mido and midicsv disagree: $(diff <(echo "$by_mido") <(echo "$by_csv") | head -5)"
    [ "$(grep -c ' on ' <<<"$by_mido" || true)" == "$notes" ] || fail "$file: expected $notes notes"
    [ "$(tail -n1 <<<"$by_mido")" == "$end end 0" ] || fail "$file: end of track $(tail -n1 <<<"$by_mido"), expected $end"
    # Every note is off before the next one is on: never two notes at once.
    awk '$2 == "on" { if (on) exit 1; on = 1 } $2 == "off" { on = 0 }' <<<"$by_mido" || fail "$file: overlapping notes"
}

convert() { "$ctv2mid" "$@" || fail "ctv2mid $* failed"; }

# The worked examples (song.ctv gives song.mid: the output takes the score's own name).
make_score song.ctv 120 15:4
convert song
check_midi song.mid 1 192

make_score song.ctv 90 15:4 r:4 17:5:1:1
convert song
check_midi song.mid 2 528  # 192 + 192 + 144; 180.75 + 11.25 written as 181 + 11

make_score song.ctv 90
convert song
check_midi song.mid 0 0

# Every value with and without dots, every accidental, the lowest and highest keys.
tokens=()
for value in 1 2 3 4 5 6 7 8 9; do
    for dots in 0 1 2; do tokens+=("15:$value:$dots"); done
done
make_score all.ctv 120 "${tokens[@]}" 1:4:0:4 36:4:0:1 15:4:0:2 15:4:0:3 20:4
convert all
# (1 + 1.5 + 1.75) x (1536 + 768 + ... + 6) = 13030.5 ticks, the double-dotted
# 128th (10.5) written as 11; then five quarters.
check_midi all.mid 32 $((13031 + 5 * 192))

# Rests only: no channel events, their length before the end of the track.
make_score rests.ctv 120 r:1:2 r:4 r:9:2
convert rests
check_midi rests.mid 0 $((2688 + 192 + 11))  # 10.5 ticks written as 11

# The largest melody the editor writes: 4,000 notes, past the old 32 KB limit.
make_score big.ctv 120 1000*1:1:2:4 1000*36:9:0:1 1000*22:4:1 1000*1:2
convert big
size=$(stat -c %s big.mid)
[ "$size" -gt 32767 ] || fail "big.mid is only $size bytes"
check_midi big.mid 4000 $((1000 * 2688 + 1000 * 6 + 1000 * 288 + 1000 * 768))

# timidity renders a melody as long as its notes (it trims silence before the
# first note and lets the last one ring out for about two seconds).
make_score tune.ctv 120 40*15:4 r:4 17:5:1:1
convert tune
check_midi tune.mid 41 $((41 * 192 + 144))
timidity -c timidity.cfg -Ow -s 22050 -o tune.wav tune.mid >timidity.log 2>&1 ||
    fail "timidity cannot render tune.mid: $(tail -3 timidity.log)"
"$python" - <<'PY' || fail "tune.wav has the wrong length or is silent"
import array, wave
with wave.open("tune.wav") as w:
    seconds = w.getnframes() / w.getframerate()
    assert w.getsampwidth() == 2, w.getsampwidth()
    samples = array.array("h", w.readframes(w.getnframes()))
melody = (41 * 192 + 144) / 192 * 60 / 120  # ticks to seconds at 120 beats per minute
peak = max(map(abs, samples))
print(f"tune.wav {seconds:.2f} s for a melody of {melody:.2f} s, peak {peak}")
assert melody <= seconds <= melody + 3.0
assert peak > 100, "the notes rendered as silence"  # silence peaks at a few units
PY
echo "all MIDI files read back alike by midicsv and mido"
