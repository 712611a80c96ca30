#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ctv2xml writing a 4,000-note score in 4/4 as MusicXML, against MuseScore 3
# exporting the same score as MusicXML (from its own file of it, made
# beforehand), in the same run. One FIGURE line: the ratio of the medians.
# usage: bench/xml_speed.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: xml_speed.sh BUILD_DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ctv2xml=$(realpath "$build/app/ctv2xml")
python=/usr/bin/python3
for tool in mscore3 "$python" "$ctv2xml"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (Debian package musescore3 for mscore3)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p run && chmod 700 run

"$python" "$here/bench_score.py" BENCH.CTV
"$ctv2xml" --time 4/4 BENCH.CTV
mscore3 -o bench.mscx BENCH.musicxml >/dev/null 2>&1 || { echo "MuseScore cannot read BENCH.musicxml" >&2; exit 1; }
"$python" "$here/bench_ratio.py" "ctv2xml 4000 notes to MusicXML" "mscore3 exporting MusicXML" 0.1 "$runs" \
    -- "$ctv2xml" --time 4/4 -o out.musicxml BENCH.CTV -- mscore3 -o anchor.musicxml bench.mscx
