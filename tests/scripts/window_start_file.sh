#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "cantova FILE" in a real window: the first page shows FILE's notes exactly
# as a load in the chooser shows them; the title follows the melody through
# the load, a change, a save and "Nuovo"; a FILE not there yet names the
# empty melody; --no-mouse leaves the cursor where the mouse would move it.
set -u
build=$1
window_test_name=window_start_file
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"
source=$2

mkdir "$work/sub" "$work/empty"
cp "$source/examples/FRAMARTI.CTV" "$work/sub/"
original=$(md5sum <"$work/sub/FRAMARTI.CTV")

# starts ARGS...: the editor in $work with the arguments; its window in $win.
starts() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null && wait "$app" 2>/dev/null
    mkdir -p "$work/state"
    (cd "$work" && XDG_STATE_HOME="$work/state" SDL_AUDIODRIVER=dummy exec "$cantova" "$@") 2>"$work/cantova.log" &
    app=$!
    pressed=()
    win=$(find_window 'Cantova$')
    [ -n "$win" ] || { echo "FAIL: no Cantova window for $*"; cat "$work/cantova.log"; exit 1; }
    xdotool windowfocus --sync "$win"
}
# titled TEXT: waits for the window's title.
titled() {
    local now= deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        now=$(xprop -id "$win" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
        [ "$now" = "$1" ] && return 0
        sleep 0.1
    done
    echo "FAIL: $2: the title is '$now', not '$1'"
    exit 1
}
# frame DIR KEYS...: the headless editor's frame, started in DIR, after KEYS.
frame() {
    local dir=$1
    shift
    (cd "$dir" && "$frame_tool" "$work/expected.png" "$@") || { echo "FAIL: no headless frame"; exit 1; }
}

start_x 1024x768x24
starts sub/FRAMARTI.CTV
# The chooser of an editor started in sub/ lists one score: Enter loads it.
loaded=(5 Return Return Return)
frame "$work/sub" "${loaded[@]}"
cp "$work/expected.png" "$work/first_page.png"
shows "$work/expected.png" "the first page after cantova sub/FRAMARTI.CTV"
frame "$work/sub"
cmp -s "$work/expected.png" "$work/first_page.png" && { echo "FAIL: the first page is the start screen"; exit 1; }
titled "FRAMARTI.CTV - Cantova" "loaded"

# The headless editor, started with a copy of the score as it was, answers
# each key first (its saves write in a copy of their own).
mkdir "$work/copy"
cp "$source/examples/FRAMARTI.CTV" "$work/copy/"
frames_from=$work/copy
pressed=("${loaded[@]}")
press Return Up Return
titled "*FRAMARTI.CTV - Cantova" "changed"

# The command menu lights its first item here, the headless one the "File"
# that loaded the score, until the next choice: Esc waits for the editor to
# be idle instead of for a picture.
send_key Escape
pressed+=(Escape)
idle
press 5 Return 2 Return Return
titled "FRAMARTI.CTV - Cantova" "saved"
[ "$(md5sum <"$work/sub/FRAMARTI.CTV")" != "$original" ] || { echo "FAIL: the save did not reach sub/FRAMARTI.CTV"; exit 1; }
# (copy/ and replay/ are the headless editor's.)
scores=$(cd "$work" && find . \( -path ./copy -o -path ./replay \) -prune -o -iname '*.ctv' -print | sort | tr '\n' ' ')
[ "$scores" = "./sub/FRAMARTI.CTV " ] || { echo "FAIL: after the save the scores are $scores"; exit 1; }

press Escape 4 Return
titled "Cantova" "after Nuovo"
shows "$work/pressed.png" "the empty melody after Nuovo, in the loaded tempo"

# A name with no file behind it: the empty staff, and the title names it.
starts NEWTUNE
titled "NEWTUNE.CTV - Cantova" "a new file"
frame "$work/empty" Escape
shows "$work/expected.png" "the empty staff of a new file"

# The mouse moves the cursor, except with --no-mouse.
cp "$source/examples/FRAMARTI.CTV" "$work/sub/"
starts sub/FRAMARTI.CTV
shows "$work/first_page.png" "the first page again"
move_mouse() {
    xdotool mousemove --window "$win" 320 240
    for _ in $(seq 12); do
        xdotool mousemove_relative -- 16 0
    done
}
move_mouse
moved=
deadline=$((SECONDS + patience))
while [ -z "$moved" ] && [ "$SECONDS" -lt "$deadline" ]; do
    import -window "$win" "$work/shot.png"
    [ "$(compare -metric AE "$work/shot.png" "$work/first_page.png" null: 2>&1)" != 0 ] && moved=yes
    sleep 0.1
done
[ -n "$moved" ] || { echo "FAIL: moving the mouse did not move the cursor, so --no-mouse proves nothing"; exit 1; }
starts --no-mouse sub/FRAMARTI.CTV
shows "$work/first_page.png" "the first page with --no-mouse"
move_mouse
# A key after the moves: its answer is drawn only once the editor has seen
# them, and it is the answer on the first page's cursor had they moved none.
pressed=("${loaded[@]}")
press Right

echo "PASS: cantova FILE shows FILE's first page and the title follows the melody"
