#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ctv2wav writing a 300-note melody at tempo 120 as a WAV file, against
# timidity rendering ctv2mid's MIDI file of the same score as a WAV file (the
# TimGM6mb sound font, mono, at ctv2wav's rate), side by side in the same
# run. One FIGURE line: the ratio of the medians of 3 paired runs.
# usage: bench/wav_speed.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: wav_speed.sh BUILD_DIR [RUNS]}
runs=${2:-3}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ctv2wav=$(realpath "$build/app/ctv2wav")
ctv2mid=$(realpath "$build/app/ctv2mid")
python=/usr/bin/python3
for tool in timidity "$python" "$ctv2wav" "$ctv2mid"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (Debian package timidity for timidity)" >&2; exit 1; }
done
# timidity's own configuration names a sound font Debian installs only as a
# recommendation; this one is installed by name, and handed over explicitly.
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
[ -f "$soundfont" ] || { echo "no sound font at $soundfont (Debian package timgm6mb-soundfont)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "soundfont $soundfont" >timidity.cfg

"$python" "$here/bench_score.py" BENCH.CTV 300 120
"$ctv2mid" BENCH >/dev/null
[ -s BENCH.MID ] || { echo "ctv2mid wrote no BENCH.MID" >&2; exit 1; }
# Both at 48 kHz, mono, 16-bit, into a file.
"$python" "$here/bench_ratio.py" "ctv2wav 300 notes to WAV" "timidity rendering its MIDI to WAV" 0.1 "$runs" \
    -- "$ctv2wav" -o out.wav BENCH.CTV \
    -- timidity -c timidity.cfg -idq -Ow1sl --output-mono -s 48000 -o anchor.wav BENCH.MID
