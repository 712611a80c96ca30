#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor's CPU use over 10 s in each screen that waits for a person, as a
# share of one core: the command menu, the edit loop, note entry, the file
# chooser, the tempo and save dialogs, the failure box and the question on
# closing a modified melody. Each screen is reached with keys typed through
# the X server and checked against the headless editor's frame after the
# same keys before it is measured. Started with nothing set in the
# environment, so the audio system is SDL's default.
#   bash bench/window_idle_cpu.sh BUILD_DIR [SECONDS]
set -u
bench_name=window_idle_cpu
source "$(dirname "${BASH_SOURCE[0]}")/window_bench_common.bash"
seconds=${2:-10}
cantova=$build/app/cantova
frame_tool=$build/bench/window_headless_frame
[ -x "$cantova" ] || fail "$cantova is missing"
built "$frame_tool"
for tool in import compare cc; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (apt-get install imagemagick build-essential)"
done

# What a window manager's close button sends: WM_DELETE_WINDOW.
cc -o "$work/close_window" "$(dirname "${BASH_SOURCE[0]}")/../tests/scripts/close_window.c" -lX11 2>"$work/cc.log" || fail "cannot build the close request: $(head -1 "$work/cc.log")"

# A score for the chooser to list, the same for the window and the headless
# editor (each runs in a directory of its own).
mkdir "$work/window" "$work/headless"
python3 -c 'import struct, sys
record = lambda *f: struct.pack("<6h", *f) + b" " * 20
open(sys.argv[1], "wb").write(record(0, 90, 0, 0, 0, 1) + record(15, 4, 0, 0, 0, 0))' "$work/window/MELODIA.CTV"
cp -p "$work/window/MELODIA.CTV" "$work/headless/"

app=
start_editor() {
    if [ -n "$app" ]; then
        kill -9 "$app" 2>/dev/null && wait "$app" 2>/dev/null
    fi
    (cd "$work/window" && exec "${bare_env[@]}" "$cantova") >"$work/cantova.out" 2>&1 &
    app=$!
    bench_pids+=("$app")
    win=$(find_window '^Cantova$')
    [ -n "$win" ] || fail "the editor opened no window: $(head -3 "$work/cantova.out")"
    xdotool windowfocus --sync "$win"
}

# A name (Return, Escape, ...) is pressed, a single character typed; each
# key waits for the one before to be handled.
send() {
    for k in "$@"; do
        if [ "${#k}" -gt 1 ]; then
            xdotool key "$k"
        else
            xdotool type "$k"
        fi
        sleep 0.2
    done
}

# Waits up to 5 s for the window to equal the headless frame after the keys.
reached() {
    local what=$1
    shift
    (cd "$work/headless" && "$frame_tool" "$work/expected.png" "$@") || fail "no headless frame for $what"
    local ae=
    for _ in $(seq 50); do
        import -window "$win" "$work/shot.png" 2>/dev/null
        ae=$(compare -metric AE "$work/shot.png" "$work/expected.png" null: 2>&1)
        [ "$ae" = 0 ] && return 0
        sleep 0.1
    done
    fail "the window did not reach $what (it differs from the headless frame in $ae pixels)"
}

# CPU time of every thread of the editor, in nanoseconds.
cpu_ns() {
    cat /proc/"$app"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%d", sum}'
}

# Measures the screen the editor is in and prints its figure.
measure() {
    local name=$1 what=$2
    sleep 1  # the program settles into its wait
    kill -0 "$app" 2>/dev/null || fail "the editor is not running in $what"
    local cpu_before wall_before cpu_after wall_after
    cpu_before=$(cpu_ns)
    wall_before=$(date +%s%N)
    sleep "$seconds"
    cpu_after=$(cpu_ns)
    wall_after=$(date +%s%N)
    kill -0 "$app" 2>/dev/null || fail "the editor ended while waiting in $what"
    local share
    share=$(awk -v c=$((cpu_after - cpu_before)) -v w=$((wall_after - wall_before)) 'BEGIN {printf "%.3f", 100 * c / w}')
    figure "window_idle_cpu_$name" "$share% of a core ($(awk -v c=$((cpu_after - cpu_before)) 'BEGIN {printf "%.1f", c / 1e6}') ms CPU)" \
        "$(awk -v w=$((wall_after - wall_before)) 'BEGIN {printf "%.1f", w / 1e9}') s wall, one core" "<= 0.1%" \
        "$(awk -v s="$share" 'BEGIN {print (s <= 0.1) ? 1 : 0}')"
}

screen() {
    local name=$1 what=$2
    shift 2
    start_editor
    send "$@"
    reached "$what" "$@"
    measure "$name" "$what"
}

screen command_menu "the command menu"
screen edit_loop "the edit loop" Escape
screen note_entry "note entry" Escape Return
screen file_chooser "the file chooser" 5 Return 1 Return
screen tempo_dialog "the tempo dialog" 2 Return
screen save_dialog "the save dialog" 5 Return 2 Return
screen failure_box "the failure box" 5 Return 2 Return A : Return

# Another clef makes the melody modified; closing the window then asks.
start_editor
send Return Down Return
reached "the clef chosen" Return Down Return
"$work/close_window" "$win" || fail "cannot send the close request"
sleep 1
kill -0 "$app" 2>/dev/null || fail "closing a modified melody ended the editor without asking"
measure close_question "the close question"
