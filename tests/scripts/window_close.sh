#!/usr/bin/env bash
# Closing the window (the close button's request, or Alt+F4): an unchanged
# melody ends the editor at once with status 0; a modified one is never lost.
# Where the desktop can show a box of its own the editor asks there, and
# where it cannot (an X server without fonts for it) the question appears in
# the picture and the picture is exactly as before once it goes. Each answer
# does what it says: save and quit, quit without saving, cancel (the default).
set -u
build=$1
window_test_name=window_close
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"

# What a window manager's close button sends: WM_DELETE_WINDOW.
x_helper close_window -lX11 <"$(dirname "${BASH_SOURCE[0]}")/close_window.c"
close_window() { "$work/close_window" "$win"; }

# The top-level windows standing over a window (transient for it): the
# desktop's question box.
x_helper boxes_over -lX11 <<'CSOURCE'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 1;
    Window owner = strtoul(argv[1], NULL, 0), root, parent, *children = NULL, over;
    unsigned int count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i)
        if (XGetTransientForHint(d, children[i], &over) && over == owner) printf("%lu\n", children[i]);
    XCloseDisplay(d);
    return 0;
}
CSOURCE

# The desktop's box draws its text with a font of the X server: a font
# directory holding one scalable font gives it one.
font=$(fc-match -f '%{file}' sans 2>/dev/null)
case "$font" in
    *.ttf | *.otf) ;;
    *) font=$(find /usr/share/fonts -name '*.ttf' 2>/dev/null | sort | head -1) ;;
esac
[ -f "$font" ] || { echo "FAIL: no TrueType font for the desktop's box (apt-get install fonts-dejavu-core)"; exit 1; }
mkdir "$work/fonts"
ln -s "$font" "$work/fonts/box.ttf"
printf '%s\n' 2 'box.ttf -misc-box-medium-r-normal--0-0-0-0-p-0-iso8859-1' \
    'box.ttf -misc-box-medium-r-normal--0-0-0-0-p-0-iso10646-1' >"$work/fonts/fonts.dir"

# Checked once the picture shows the answer, so the editor had its time.
alive() {
    kill -0 "$app" 2>/dev/null || { echo "FAIL: $1 ended the editor"; cat "$work/cantova.log"; exit 1; }
}

must_end_with() {
    ended || { echo "FAIL: $2 did not end the editor"; exit 1; }
    [ "$status" = "$1" ] || { echo "FAIL: $2 ended the editor with status $status"; cat "$work/cantova.log"; exit 1; }
}

# Another clef from "Chiave": the melody is modified.
modified_keys=(Return Down Return)
modify() {
    xdotool windowfocus --sync "$win"
    press "${modified_keys[@]}"
    shows "$work/modified.png" "the clef chosen"
}

# A score file of the header alone: tempo 90 and the clef.
header_only() { printf '\0\0\x5a\0\0\0\0\0\0\0%b\0%20s' "\\x0$1" ''; }

frame_after "$work/menu.png"
frame_after "$work/modified.png" "${modified_keys[@]}"
frame_after "$work/question.png" "${modified_keys[@]}" close
frame_after "$work/name.png" "${modified_keys[@]}" close s

# ---- An X server without fonts: no desktop box, the question in the picture.
start_x 1024x768x24 -fp built-ins
start_cantova
shows "$work/menu.png" "the command menu"
close_window
must_end_with 0 "closing the window with an unchanged melody"

start_cantova
modify
close_window
shows "$work/question.png" "the question in the picture"
[ -z "$("$work/boxes_over" "$win")" ] || { echo "FAIL: a box of the desktop came with the question"; exit 1; }
send_key Escape
shows "$work/modified.png" "the picture after Esc"
alive "Esc"
xdotool key alt+F4
shows "$work/question.png" "the question after Alt+F4"
send_key Return  # the default is Annulla
shows "$work/modified.png" "the picture after Enter on Annulla"
alive "Enter on Annulla"
close_window
shows "$work/question.png" "the question again"
# A click within half a second of the window taking the focus only brings
# it forward: the editor's own rule, timed from the focus it saw before
# drawing the question.
sleep 0.6
xdotool click 3        # the right button is Esc
shows "$work/modified.png" "the picture after the right button"
alive "the right button"
close_window
shows "$work/question.png" "the question once more"
send_key n
must_end_with 0 "N (quit without saving)"
[ -z "$(ls "$work" | grep -i '\.ctv$')" ] || { echo "FAIL: quitting without saving wrote a file"; exit 1; }

# Save and quit on a melody without a name asks for one, as "Salvataggio" does.
start_cantova
modify
close_window
shows "$work/question.png" "the question"
send_key s
shows "$work/name.png" "the name dialog"
pressed=("${modified_keys[@]}" close s)
press S O N G
send_key Return
must_end_with 0 "saving under a typed name"
cmp -s "$work/SONG.CTV" <(header_only 2) || { echo "FAIL: SONG.CTV is not the melody saved"; od -c "$work/SONG.CTV"; exit 1; }

# With a name, save and quit writes there at once.
start_cantova
modify
press Escape 5 Return 2 Return S O N G Return
press Escape 1 Return Down Return  # clef 3: modified again
close_window
frame_after "$work/named_question.png" "${pressed[@]}" close
shows "$work/named_question.png" "the question over the named melody"
send_key s
must_end_with 0 "saving under the melody's name"
cmp -s "$work/SONG.CTV" <(header_only 3) || { echo "FAIL: SONG.CTV does not hold clef 3"; od -c "$work/SONG.CTV"; exit 1; }
rm -f "$work/SONG.CTV"

# ---- An X server that serves the box its font: the desktop's own box.
start_x 1024x768x24 -fp "$work/fonts,built-ins"
box=
question_box() {
    box=
    local deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        box=$("$work/boxes_over" "$win" | head -1)
        [ -n "$box" ] && return 0
        sleep 0.1
    done
    echo "FAIL: no box of the desktop's own appeared when closing with a modified melody"
    exit 1
}
box_gone() {
    local deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        "$work/boxes_over" "$win" | grep -qx "$box" || return 0
        sleep 0.1
    done
    echo "FAIL: the desktop's box did not go away after $1"
    exit 1
}
# Clicks the box's button 1, 2 or 3 (left to right), found on a picture of
# the box: the buttons are the runs off the background colour on a row
# through them.
click_button() {
    local geometry width height
    geometry=$(xdotool getwindowgeometry "$box" | awk '/Geometry/ {print $2}')
    width=${geometry%x*}
    height=${geometry#*x}
    import -window "$box" "$work/box.png"
    local y=$((height - height / 4))
    local centre
    centre=$(convert "$work/box.png" -crop "${width}x1+0+$y" +repage txt:- | awk -F'[,:]' -v want="$1" '
        NR == 1 { next }
        { split($0, parts, "#"); colour = substr(parts[2], 1, index(parts[2], " ") - 1) }
        NR == 2 { background = colour }
        {
            x = $1 + 0
            if (colour != background) { if (start < 0) start = x; last = x }
            else if (start >= 0) { if (last - start > 30) runs[++n] = int((start + last) / 2); start = -1 }
        }
        BEGIN { start = -1 }
        END { if (n >= want) print runs[want] }')
    [ -n "$centre" ] || { echo "FAIL: no button $1 on the desktop's box"; cp "$work/box.png" /tmp/window_close_box.png; exit 1; }
    xdotool mousemove --window "$box" "$centre" "$y" click 1
}

start_cantova
modify
close_window
question_box
shows "$work/modified.png" "the picture under the desktop's box (no question drawn in it)"
xdotool windowfocus --sync "$box"
send_key Return  # the default is Annulla
box_gone "Enter"
alive "Enter on the desktop's Annulla"
shows "$work/modified.png" "the picture after the desktop's Annulla"
close_window
question_box
xdotool windowfocus --sync "$box"
send_key Escape
box_gone "Esc"
alive "Esc on the desktop's box"
close_window
question_box
click_button 2  # Esci senza salvare
must_end_with 0 "the desktop's Esci senza salvare"
[ -z "$(ls "$work" | grep -i '\.ctv$')" ] || { echo "FAIL: quitting without saving wrote a file"; exit 1; }

start_cantova
modify
close_window
question_box
click_button 1  # Salva ed esci: the name is asked in the picture
box_gone "Salva ed esci"
# The name dialog over the page, where the headless editor has it over its
# own question: the dialog's rows (text rows 20 to 22) are the same.
shows_part "$work/name.png" 640x48+0+304 "the name dialog after the desktop's Salva ed esci"
xdotool windowfocus --sync "$win"
pressed=("${modified_keys[@]}" close s)
press_part 640x48+0+304 S O N G
send_key Return
must_end_with 0 "the desktop's Salva ed esci and a typed name"
cmp -s "$work/SONG.CTV" <(header_only 2) || { echo "FAIL: SONG.CTV is not the melody saved"; od -c "$work/SONG.CTV"; exit 1; }

echo "PASS: closing ends an unchanged editor, and asks before a modified melody is lost, in the desktop's box or in the picture"
