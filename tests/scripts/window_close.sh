#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Closing the window (the close button's request, or Alt+F4): an unchanged
# melody ends the editor at once with status 0; a modified one is never lost.
# The question is the editor's own, in the picture, whether or not the X
# server could give a desktop box its font; the picture is exactly as
# before once it goes. Each answer does what it says: save and quit, quit
# without saving, cancel (the default).
set -u
build=$1
window_test_name=window_close
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"

# What a window manager's close button sends: WM_DELETE_WINDOW.
x_helper close_window -lX11 <"$(dirname "${BASH_SOURCE[0]}")/close_window.c"
close_window() { "$work/close_window" "$win"; }

# The top-level windows standing over a window (transient for it): a box
# of the desktop's, which must never come.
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

# A desktop's box draws its text with a font of the X server: a font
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

# ---- An X server that serves a font for a desktop box (as every desktop
# does): the question is still the editor's own, in the picture, answered
# by the keys and the mouse; no box of the desktop's comes.
start_x 1024x768x24 -fp "$work/fonts,built-ins"
start_cantova
modify
close_window
shows "$work/question.png" "the question in the picture with X fonts present"
[ -z "$("$work/boxes_over" "$win")" ] || { echo "FAIL: a box of the desktop came with the question"; exit 1; }
send_key Down  # from Annulla round to Salva ed esci
frame_after "$work/down.png" "${modified_keys[@]}" close Down
shows "$work/down.png" "Down in the question"
send_key Escape
shows "$work/modified.png" "the picture after Esc with X fonts present"
alive "Esc with X fonts present"
close_window
shows "$work/question.png" "the question again with X fonts present"
sleep 0.6  # the editor's rule for a click that brings the window forward, as above
xdotool click 3
shows "$work/modified.png" "the picture after the right button with X fonts present"
alive "the right button with X fonts present"
close_window
shows "$work/question.png" "the question once more with X fonts present"
send_key s
shows "$work/name.png" "the name dialog with X fonts present"
pressed=("${modified_keys[@]}" close s)
press S O N G
send_key Return
must_end_with 0 "saving under a typed name with X fonts present"
cmp -s "$work/SONG.CTV" <(header_only 2) || { echo "FAIL: SONG.CTV is not the melody saved"; od -c "$work/SONG.CTV"; exit 1; }

echo "PASS: closing ends an unchanged editor, and asks in the picture before a modified melody is lost, X fonts or none"
