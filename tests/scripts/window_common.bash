# Shared by the real-window tests: sourced after setting build (the build
# directory) and window_test_name. Gives $work (a scratch directory removed
# on exit), start_x SIZE [XVFB ARGS] (an Xvfb of its own on a free display),
# start_cantova (the editor in $work with disk audio; its window id in $win),
# shows PNG WHAT (waits up to 5 s for the window to equal a headless frame),
# ended (waits up to 5 s for the editor to end; its status in $status),
# x_helper NAME LIBS (builds a small X client from C on stdin as $work/NAME)
# and find_window PATTERN (find_window.bash).
source "$(dirname "${BASH_SOURCE[0]}")/find_window.bash"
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

# Starts an X server of the given size on a free display number, with any
# further arguments for it (a font path).
start_x() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -f "$work/display"
    Xvfb -displayfd 9 -screen 0 "$1" -nolisten tcp "${@:2}" 9>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=:$(head -1 "$work/display")
}

start_cantova() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null && wait "$app" 2>/dev/null
    (cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" exec "$cantova") 2>"$work/cantova.log" &
    app=$!
    win=$(find_window '^Cantova$')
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
    cp "$work/shot.png" "/tmp/${window_test_name}_shot.png" 2>/dev/null && echo "  screenshot kept in /tmp/${window_test_name}_shot.png"
    exit 1
}


# Waits up to 5 s for the editor to end; its status goes to $status.
ended() {
    for _ in $(seq 50); do
        if ! kill -0 "$app" 2>/dev/null; then
            wait "$app"
            status=$?
            app=
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Builds a small X client from the C source on stdin.
x_helper() {
    local name=$1
    shift
    cat >"$work/$name.c"
    ${CC:-cc} -o "$work/$name" "$work/$name.c" "$@" 2>"$work/cc.log" ||
        { echo "FAIL: cannot build $name: $(head -3 "$work/cc.log")"; exit 1; }
}
