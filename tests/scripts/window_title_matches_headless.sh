#!/usr/bin/env bash
# The real window shows exactly the pixels of the headless frame: at 1x on a
# 1024x768 screen, at 2x on a 1920x1080 one, and at 2x between black bars
# after the window is resized to a size that is no multiple of 640x480.
set -u
build=$1
cantova=$build/app/cantova
frame_tool=$build/bench/window_headless_frame
for tool in Xvfb xdotool import compare convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (apt-get install xvfb xdotool imagemagick)"; exit 1; }
done
[ -x "$frame_tool" ] || { echo "FAIL: $frame_tool is missing (configure with CANTOVA_BENCH=ON)"; exit 1; }
work=$(mktemp -d)
app=
xvfb=
cleanup() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Starts an X server of the given size on a free display number.
start_x() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -f "$work/display"
    Xvfb -displayfd 9 -screen 0 "$1" -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=:$(head -1 "$work/display")
}

start_cantova() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null && wait "$app" 2>/dev/null
    (cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" exec "$cantova") 2>"$work/cantova.log" &
    app=$!
    win=$(timeout 10 xdotool search --sync --name '^Cantova$' | head -1)
    [ -n "$win" ] || { echo "FAIL: no Cantova window"; cat "$work/cantova.log"; exit 1; }
}

# Waits up to 5 s for the window to show the expected picture.
shows() {
    local ae=
    for _ in $(seq 50); do
        import -window "$win" "$work/shot.png" 2>/dev/null
        ae=$(compare -metric AE "$work/shot.png" "$1" null: 2>&1)
        [ "$ae" = 0 ] && return 0
        sleep 0.1
    done
    echo "FAIL: $2: the window differs from the headless frame in $ae pixels"
    cp "$work/shot.png" "/tmp/window_title_shot.png" 2>/dev/null && echo "  screenshot kept in /tmp/window_title_shot.png"
    exit 1
}

"$frame_tool" "$work/headless.png" || { echo "FAIL: no headless frame"; exit 1; }

start_x 1024x768x24
start_cantova
size=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
[ "$size" = 640x480 ] || { echo "FAIL: on a 1024x768 screen the window is $size, not 640x480"; exit 1; }
shows "$work/headless.png" "1x on 1024x768"

start_x 1920x1080x24
start_cantova
size=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
[ "$size" = 1280x960 ] || { echo "FAIL: on a 1920x1080 screen the window is $size, not 1280x960"; exit 1; }
convert "$work/headless.png" -filter point -scale 200% "$work/double.png"
shows "$work/double.png" "2x on 1920x1080"

xdotool windowsize "$win" 1500 1000
convert -size 1500x1000 xc:black "$work/double.png" -geometry +110+20 -composite "$work/barred.png"
shows "$work/barred.png" "2x between black bars in a 1500x1000 window"

echo "PASS: the window shows the headless frame pixel for pixel"
