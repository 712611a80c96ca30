#!/usr/bin/env bash
# The editor's CPU use while it waits in the command menu, and the figures of
# window_latency, under a private Xvfb.
#   bash bench/window_idle_cpu.sh BUILD_DIR
# Exits non-zero, printing no figure, when Xvfb or the editor does not start,
# the editor ends before the measurement is over, or window_latency fails.
set -u
fail() {
    echo "window_idle_cpu: $*" >&2
    exit 1
}
# Absolute, since the editor runs in a scratch directory.
build=$(realpath -e "${1:-build}" 2>/dev/null) || fail "no build directory ${1:-build}"
[ -x "$build/app/cantova" ] || fail "no editor at $build/app/cantova"
[ -x "$build/bench/window_latency" ] || fail "no window_latency at $build/bench/window_latency"
command -v Xvfb >/dev/null || fail "Xvfb is not installed"
work=$(mktemp -d)
app=
xvfb=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=$work/audio.raw

(cd "$work" && exec "$build/app/cantova") 2>"$work/cantova.err" &
app=$!
# Running, and not a zombie whose clock has stopped.
running() {
    local state
    state=$(awk '{print $3}' "/proc/$app/stat" 2>/dev/null) && [ -n "$state" ] && [ "$state" != Z ]
}
sleep 2
running || fail "the editor did not start: $(cat "$work/cantova.err")"
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 5
after=$(ticks)
running || fail "the editor ended during the measurement: $(cat "$work/cantova.err")"
idle="idle in the command menu: $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * t / hz / 5}')% of one core over 5 s (audio driver $SDL_AUDIODRIVER)"
kill "$app"
wait "$app" 2>/dev/null
app=

latency=$(cd "$work" && "$build/bench/window_latency" 2>"$work/latency.err") ||
    fail "window_latency failed: $(cat "$work/latency.err")"
echo "$idle"
echo "$latency"
