#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From a key (typed through the X server) to the frame that answers it: the
# editor moving the highlight in its command menu, against a bare SDL
# program that presents a new frame for each key, in the same run; medians
# over the keys.
#   bash bench/window_latency.sh BUILD_DIR [KEYS]
set -u
bench_name=window_latency
source "$(dirname "${BASH_SOURCE[0]}")/window_bench_common.bash"
keys=${2:-20}
editor=$build/bench/window_latency
bare=$build/bench/window_bare_frame
built "$editor" "$bare"
cd "$work" || fail "no scratch directory"
"${bare_env[@]}" "$bare" keys "$keys" >"$work/bare.out" 2>"$work/bare.err" || fail "the bare SDL program failed: $(head -3 "$work/bare.err")"
"${bare_env[@]}" "$editor" keys "$keys" >"$work/editor.out" 2>"$work/editor.err" || fail "the editor failed: $(head -3 "$work/editor.err")"
median() { awk '/^key_to_frame_ms/ {print $2}' "$1" | sort -n | awk '{v[NR] = $1} END {if (NR) printf "%.2f", v[int((NR + 1) / 2)]}'; }
worst() { awk '/^key_to_frame_ms/ {print $2}' "$1" | sort -n | tail -1; }
editor_median=$(median "$work/editor.out")
bare_median=$(median "$work/bare.out")
[ -n "$editor_median" ] && [ -n "$bare_median" ] || fail "no key was answered"
figure window_key_to_frame "$editor_median ms median, worst $(printf '%.2f' "$(worst "$work/editor.out")") ms ($(awk '/^key_to_frame_ms/' "$work/editor.out" | wc -l) keys)" \
    "bare SDL window $bare_median ms" "<= 5 ms" "$(awk -v m="$editor_median" 'BEGIN {print (m <= 5) ? 1 : 0}')"
