#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ctv2wav's peak memory ("Maximum resident set size" of /usr/bin/time -v)
# writing a long score, 4,000 whole notes at tempo 30 (about 8.9 hours, a
# 3 GB WAV file, to standard output), against the same ctv2wav writing a
# one-note score in the same run: the sound is written while it is made, so
# the long one needs no more. Two FIGURE lines: that ratio, and the long
# score's peak in MiB against the 16 MiB allowed.
# usage: bench/wav_memory.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: wav_memory.sh BUILD_DIR}
ctv2wav=$(realpath "$build/app/ctv2wav")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$python" "$here/../tests/scripts/convert_make_score.py" LONG.CTV 30 4000*15:2
"$python" "$here/../tests/scripts/convert_make_score.py" ONE.CTV 30 15:2

# peak_kib SCORE BYTES: the peak, after checking the output's length (to a
# few samples: the lengths add up in single precision).
peak_kib() {
    local status=0 bytes
    bytes=$(/usr/bin/time -v -o time.txt "$ctv2wav" -o - "$1" | wc -c) || status=$?
    ((status == 0)) || { echo "ctv2wav failed on $1 (status $status)" >&2; exit 1; }
    ((bytes > $2 - 1000 && bytes < $2 + 1000)) || { echo "ctv2wav wrote $bytes bytes for $1, not $2" >&2; exit 1; }
    grep -q 'Exit status: 0' time.txt || { echo "ctv2wav failed on $1: $(cat time.txt)" >&2; exit 1; }
    sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt
}
# A whole note at tempo 30 lasts 8 s (384,000 samples): 768,000 bytes each.
one=$(peak_kib ONE.CTV $((44 + 768000)))
long_start=$(date +%s.%N)
long=$(peak_kib LONG.CTV $((44 + 4000 * 768000)))
long_end=$(date +%s.%N)
printf '# 4,000 whole notes at tempo 30: peak %d KiB in %.1f s; one note: peak %d KiB\n' \
    "$long" "$(echo "$long_end - $long_start" | bc)" "$one"
awk -v long="$long" -v one="$one" 'BEGIN {
    ratio = long / one
    printf "FIGURE\tctv2wav peak memory, long score against one note\t%.3f\tone note\t<= 1.25\t%s\n", ratio, ratio <= 1.25 ? "pass" : "fail"
    mib = long / 1024
    printf "FIGURE\tctv2wav peak memory on the long score (MiB)\t%.2f\t16 MiB\t<= 16\t%s\n", mib, mib <= 16 ? "pass" : "fail"
}'
