#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The speaker through SDL audio, recorded by SDL's disk driver: every note
# starts on the exact sample of the melody's clock, at its pitch, and short
# tones follow each other with no gap.
set -u
build=$1
probe=$build/bench/window_audio_probe
[ -x "$probe" ] || { echo "FAIL: $probe is missing (configure with CANTOVA_BENCH=ON)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speaker.raw" timeout 120 "$probe" "$work/speaker.raw" 2>"$work/err"
status=$?
[ "$status" = 0 ] || { echo "FAIL: status $status"; cat "$work/err"; exit 1; }
