#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# mid2ctv importing ctv2mid's MIDI file of a 4,000-note score, against
# MuseScore 3 importing the same MIDI file (to its own format), in the same
# run. One FIGURE line: the ratio of the medians.
# usage: bench/import_speed.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: import_speed.sh BUILD_DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mid2ctv=$(realpath "$build/app/mid2ctv")
ctv2mid=$(realpath "$build/app/ctv2mid")
python=/usr/bin/python3
for tool in mscore3 "$python" "$mid2ctv" "$ctv2mid"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (Debian package musescore3 for mscore3)" >&2; exit 1; }
done
# No dot in the directory's path: ctv2mid cuts its argument at the first ".".
work=$(mktemp -d /tmp/import_speed_XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p run && chmod 700 run

"$python" "$here/bench_score.py" BENCH.CTV
"$ctv2mid" BENCH
"$python" "$here/bench_ratio.py" "mid2ctv 4000 notes from MIDI" "mscore3 importing MIDI" 0.1 "$runs" \
    -- "$mid2ctv" -o OUT.CTV BENCH.MID -- mscore3 -o anchor.mscx BENCH.MID
