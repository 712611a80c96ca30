# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the window benchmarks: sourced after setting bench_name, with the
# build directory as $1. Gives $build (absolute), $work (a scratch directory
# removed on exit), an Xvfb of its own on a free display (DISPLAY is set),
# fail TEXT (says why and exits 1, printing no figure), built PROGRAM...
# (fails unless each is built), figure NAME VALUE ANCHOR GOAL PASSED (one
# result line; PASSED is 1 or 0) and find_window PATTERN (the tests'
# find_window.bash).
source "$(dirname "${BASH_SOURCE[0]}")/../tests/scripts/find_window.bash"
build=$(realpath -e "${1:-build}" 2>/dev/null) || { echo "$bench_name: no build directory ${1:-build}" >&2; exit 1; }
fail() {
    echo "$bench_name: $*" >&2
    exit 1
}
# The benchmarks' own programs come with CANTOVA_BENCH=ON.
built() {
    for program in "$@"; do
        [ -x "$program" ] || fail "$program is missing (configure with CANTOVA_BENCH=ON)"
    done
}
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (apt-get install xvfb xdotool python3)"
done
work=$(mktemp -d)
xvfb=
bench_pids=()
cleanup() {
    for pid in "${bench_pids[@]}"; do
        kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(head -3 "$work/xvfb.log")"
export DISPLAY=:$(head -1 "$work/display")

figure() {
    local verdict=fail
    [ "$5" = 1 ] && verdict=pass
    printf 'FIGURE\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$verdict"
}

# The environment of a program started "with nothing set": no SDL_ variable
# chooses a driver or a renderer for it.
bare_env=(env -i "DISPLAY=$DISPLAY" "HOME=${HOME:-/root}" "PATH=$PATH")
