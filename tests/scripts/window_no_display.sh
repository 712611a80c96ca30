#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display the editor ends at once with a clear message and a
# non-zero status instead of crashing or drawing into nowhere.
set -u
build=$1
cantova=$build/app/cantova
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout 20 "$cantova" >"$work/out" 2>"$work/err")
status=$?
if [ "$status" = 0 ] || [ "$status" = 124 ] || [ "$status" -ge 128 ]; then
    echo "FAIL: with no display cantova ended with status $status"
    cat "$work/err"
    exit 1
fi
if ! grep -q '^cantova: No display available: ' "$work/err"; then
    echo "FAIL: no clear message on stderr:"
    cat "$work/err"
    exit 1
fi
echo "PASS: status $status, $(grep '^cantova:' "$work/err")"
