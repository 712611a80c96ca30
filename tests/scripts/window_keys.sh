#!/usr/bin/env bash
# Key presses in the real window reach the editor: after each step the
# window shows what the headless editor shows after the same keys.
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
    cp "$work/shot.png" "/tmp/window_keys_shot.png" 2>/dev/null && echo "  screenshot kept in /tmp/window_keys_shot.png"
    exit 1
}


# Each step sends keys to the window and checks that it then shows what the
# headless editor shows after the same keys from the start.
typed=()
step() {
    local name=$1
    shift
    local kind=$1
    shift
    for k in "$@"; do
        if [ "$kind" = key ]; then
            xdotool key --delay 30 "$k"
        else
            xdotool type --delay 30 "$k"
        fi
        typed+=("$k")
        sleep 0.05
    done
    "$frame_tool" "$work/expected.png" "${typed[@]}" || { echo "FAIL: no headless frame for ${typed[*]}"; exit 1; }
    shows "$work/expected.png" "$name"
}

start_x 1024x768x24
start_cantova
xdotool windowfocus --sync "$win"
"$frame_tool" "$work/headless.png"
shows "$work/headless.png" "the command menu"

step "Down moves the highlight" key Down
cmp -s "$work/expected.png" "$work/headless.png" && { echo "FAIL: Down changed nothing, the test proves nothing"; exit 1; }
step "Up and Up again" key Up Up
step "keypad navigation with num lock off" key KP_Down
step "a digit chooses, Enter opens" key 5 Return
step "Down and Enter in the file menu" key Down Return
step "typed letters and digits" type a 1
step "Backspace" key BackSpace
step "Esc leaves the dialog" key Escape

# A fresh editor: into the edit loop, where the punctuation keys mean things.
start_cantova
xdotool windowfocus --sync "$win"
typed=()
shows "$work/headless.png" "the command menu again"
step "Esc opens the edit loop" key Escape
step "Enter starts a note" key Return
step "punctuation as typed" type '#' '+' '.' '-'
step "the arrows in note entry" key Up Right

echo "PASS: keys typed into the window reach the editor as the BIOS would report them"
