# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests: sourced after setting build (the build
# directory) and window_test_name. Gives $work (a scratch directory removed
# on exit), start_x SIZE [XVFB ARGS] (an Xvfb of its own on a free display),
# start_cantova [ARGS] (the editor in $work with disk audio, its state in
# $work/state, emptied first unless keep_recovery is set; its window id in
# $win),
# shows PNG WHAT (waits for the window to equal a headless frame), press
# KEY... (each key, waiting for its answer), sounding (waits for the speaker),
# ended (waits for the editor to end; its status in $status), x_helper NAME
# LIBS (builds a small X client from C on stdin as $work/NAME) and
# find_window PATTERN (find_window.bash).
#
# Nothing here waits a fixed time: every wait is for the state the next
# step needs, with a limit ($patience seconds) far above what a loaded
# machine takes, so a slow run is never a failed one.
source "$(dirname "${BASH_SOURCE[0]}")/find_window.bash"
cantova=$build/app/cantova
frame_tool=$build/bench/window_headless_frame
for tool in Xvfb xdotool import compare convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (apt-get install xvfb xdotool imagemagick)"; exit 1; }
done
[ -x "$frame_tool" ] || { echo "FAIL: $frame_tool is missing (configure with CANTOVA_BENCH=ON)"; exit 1; }
work=$(mktemp -d)
patience=${CANTOVA_TEST_PATIENCE:-60}
app=
xvfb=
cleanup() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Starts an X server of the given size on a free display number, with any
# further arguments for it (a font path).
start_x() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -f "$work/display"
    Xvfb -displayfd 9 -screen 0 "$1" -nolisten tcp "${@:2}" 9>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    local deadline=$((SECONDS + patience))
    while [ ! -s "$work/display" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=:$(head -1 "$work/display")
}

# The editor starts in $cantova_dir ($work unless the test says otherwise;
# entered a component at a time, so it may be longer than a path can be),
# as whoever ${cantova_as[@]} makes it (a setpriv command, say).
cantova_dir=
cantova_as=()
enter_folder() {
    local part
    case $1 in /*) cd / || return 1 ;; esac
    local IFS=/
    for part in $1; do
        [ -z "$part" ] || cd "$part" || return 1
    done
}
start_cantova() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -f "$work/audio.raw"
    # The editor's state (its recovery copies) stays in the scratch folder;
    # a copy left by the editor before is gone unless the test keeps it.
    [ -n "${keep_recovery:-}" ] || rm -rf "$work/state"
    mkdir -p "$work/state"
    (enter_folder "${cantova_dir:-$work}" && XDG_STATE_HOME="$work/state" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$work/audio.raw" exec "${cantova_as[@]}" "$cantova" "$@") 2>"$work/cantova.log" &
    app=$!
    pressed=()
    win=$(find_window '^Cantova$')
    [ -n "$win" ] || { echo "FAIL: no Cantova window"; cat "$work/cantova.log"; exit 1; }
}

# Waits for the window to show the expected picture; shows_part does the
# same for one part of it (an ImageMagick geometry, WxH+X+Y).
shows() { shows_part "$1" whole "$2"; }
shows_part() {
    local ae= deadline=$((SECONDS + patience))
    [ "$2" = whole ] && cp "$1" "$work/part_expected.png" || convert "$1" -crop "$2" +repage "$work/part_expected.png"
    while :; do
        import -window "$win" "$work/shot.png" 2>/dev/null
        if [ "$2" = whole ]; then
            cp "$work/shot.png" "$work/part_shot.png" 2>/dev/null
        else
            convert "$work/shot.png" -crop "$2" +repage "$work/part_shot.png" 2>/dev/null
        fi
        ae=$(compare -metric AE "$work/part_shot.png" "$work/part_expected.png" null: 2>&1)
        [ "$ae" = 0 ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.1
    done
    echo "FAIL: $3: the window differs from the headless frame in $ae pixels"
    cp "$work/shot.png" "/tmp/${window_test_name}_shot.png" 2>/dev/null && echo "  screenshot kept in /tmp/${window_test_name}_shot.png"
    exit 1
}

# press KEY...: sends each key in turn (a key's name as a press, one
# character as typed text) and waits until the window shows what the
# headless editor shows after every key pressed since start_cantova
# ($pressed), the headless editor starting with a copy of the scores in
# $frames_from ($work unless the test says otherwise). The editor drops the
# keys that come while it is still busy with the one before, as it always
# did, so each key waits for the answer to the last.
frames_from=$work
frame_after() {
    rm -rf "$work/replay" && mkdir "$work/replay"
    find "$frames_from" -maxdepth 1 -type f -iname '*.ctv' -exec cp {} "$work/replay/" \;
    (cd "$work/replay" && "$frame_tool" "$1" "${@:2}") || { echo "FAIL: no headless frame for ${*:2}"; exit 1; }
}
send_key() {
    if [ "${#1}" -gt 1 ]; then
        xdotool key --delay 30 "$1"
    else
        xdotool type --delay 30 "$1"
    fi
}
# press_part GEOMETRY KEY... compares only that part of the picture.
press() { press_part whole "$@"; }
press_part() {
    local k part=$1
    shift
    for k in "$@"; do
        [ -f "$work/pressed.png" ] && mv "$work/pressed.png" "$work/before.png"
        send_key "$k"
        pressed+=("$k")
        frame_after "$work/pressed.png" "${pressed[@]}"
        shows_part "$work/pressed.png" "$part" "after the keys ${pressed[*]}"
        # A key whose answer draws nothing new shows nothing to wait for:
        # then the editor's own time, which stands still while it waits for
        # input, must stand still.
        cmp -s "$work/pressed.png" "$work/before.png" 2>/dev/null && idle
    done
    rm -f "$work/before.png"
}

# Waits for the editor to wait for input: its processor time stops growing.
idle() {
    local before= now deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        now=$(awk '{print $14 + $15}' "/proc/$app/stat" 2>/dev/null) || return 0
        [ "$now" = "$before" ] && return 0
        before=$now
        sleep 0.1
    done
}

# Waits for the speaker to sound: the disk audio file, made anew when the
# sound device opens, holds a sample that is not silence.
sounding() {
    local deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ -s "$work/audio.raw" ] && [ "$(tr -d '\0' <"$work/audio.raw" | head -c 1 | wc -c)" = 1 ] && return 0
        sleep 0.05
    done
    echo "FAIL: $1: nothing sounded in $patience s"
    import -window "$win" "/tmp/${window_test_name}_shot.png" 2>/dev/null && echo "  screenshot kept in /tmp/${window_test_name}_shot.png"
    exit 1
}

# Waits for the editor to end; its status goes to $status.
ended() {
    local deadline=$((SECONDS + patience))
    while kill -0 "$app" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    wait "$app"
    status=$?
    app=
    return 0
}

# Builds a small X client from the C source on stdin.
x_helper() {
    local name=$1
    shift
    cat >"$work/$name.c"
    ${CC:-cc} -o "$work/$name" "$work/$name.c" "$@" 2>"$work/cc.log" ||
        { echo "FAIL: cannot build $name: $(head -3 "$work/cc.log")"; exit 1; }
}
