#!/usr/bin/env bash
# The editor's CPU use while it waits in the command menu, and the figures of
# window_latency, under a private Xvfb.
#   bash bench/window_idle_cpu.sh BUILD_DIR
set -u
build=${1:-build}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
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
export DISPLAY=:$(head -1 "$work/display")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=$work/audio.raw

(cd "$work" && exec "$build/app/cantova") 2>/dev/null &
app=$!
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 5
after=$(ticks)
echo "idle in the command menu: $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * t / hz / 5}')% of one core over 5 s (audio driver $SDL_AUDIODRIVER)"
kill "$app"
wait "$app" 2>/dev/null
app=

[ -x "$build/bench/window_latency" ] && (cd "$work" && "$build/bench/window_latency" 2>/dev/null)
