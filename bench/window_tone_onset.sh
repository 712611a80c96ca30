#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From a key to the first sample of the note it plays, handed to the audio
# device: Space in note entry, each time after the device has come to rest
# (the slowest case: SDL's audio system and the device open again). SDL's
# disk driver stands for the sound card. The anchor is a bare SDL program
# opening the same device until its first callback, in the same run.
#   bash bench/window_tone_onset.sh BUILD_DIR [KEYS]
set -u
bench_name=window_tone_onset
source "$(dirname "${BASH_SOURCE[0]}")/window_bench_common.bash"
keys=${2:-5}
editor=$build/bench/window_latency
bare=$build/bench/window_bare_frame
built "$editor" "$bare"
cd "$work" || fail "no scratch directory"
disk=(SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$work/audio.raw")
"${bare_env[@]}" "${disk[@]}" "$bare" audio "$keys" >"$work/bare.out" 2>"$work/bare.err" ||
    fail "the bare SDL program opened no audio device: $(head -3 "$work/bare.err")"
"${bare_env[@]}" "${disk[@]}" "$editor" tones "$keys" >"$work/editor.out" 2>"$work/editor.err" ||
    fail "the editor failed: $(head -3 "$work/editor.err")"
median() { awk -v k="$2" '$1 == k {print $2}' "$1" | sort -n | awk '{v[NR] = $1} END {if (NR) printf "%.2f", v[int((NR + 1) / 2)]}'; }
worst() { awk -v k="$2" '$1 == k {print $2}' "$1" | sort -n | tail -1; }
rested=$(grep -c '^rested 1' "$work/editor.out")
tone_median=$(median "$work/editor.out" key_to_tone_ms)
tone_worst=$(worst "$work/editor.out" key_to_tone_ms)
open_median=$(median "$work/bare.out" open_to_callback_ms)
[ -n "$tone_median" ] && [ -n "$open_median" ] || fail "no tone sounded"
[ "$rested" = "$keys" ] || fail "the audio device was not at rest before $((keys - rested)) of $keys keys"
figure window_key_to_tone_onset "$tone_median ms median, worst $(printf '%.2f' "$tone_worst") ms ($keys keys, device at rest before each)" \
    "bare SDL audio open to first callback $open_median ms" "<= 20 ms" \
    "$(awk -v m="$tone_worst" 'BEGIN {print (m <= 20) ? 1 : 0}')"
