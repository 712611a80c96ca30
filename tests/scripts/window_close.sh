#!/usr/bin/env bash
# Closing the window: an unchanged melody ends the editor at once with
# status 0; a modified one is never lost silently: the editor asks, and
# "Annulla" keeps it running with the melody intact.
set -u
build=$1
window_test_name=window_close
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"

# What a window manager's close button sends: WM_DELETE_WINDOW.
cat >"$work/close_window.c" <<'CSOURCE'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(d);
    return 0;
}
CSOURCE
if ${CC:-cc} -o "$work/close_window" "$work/close_window.c" -lX11 2>"$work/cc.log"; then
    close_window() { "$work/close_window" "$win"; }
else
    # SDL turns a termination request into the same quit event.
    echo "note: cannot build the close request ($(head -1 "$work/cc.log")); using SIGTERM"
    close_window() { kill -TERM "$app"; }
fi

# Waits up to 5 s for the editor to end; its status goes to $status.
ended() {
    for _ in $(seq 50); do
        if ! kill -0 "$app" 2>/dev/null; then
            wait "$app"
            status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start_x 1024x768x24
start_cantova
"$frame_tool" "$work/headless.png"
shows "$work/headless.png" "the command menu"
close_window
ended || { echo "FAIL: closing the window with an unchanged melody did not end the editor"; exit 1; }
app=
[ "$status" = 0 ] || { echo "FAIL: closing with an unchanged melody ended with status $status"; exit 1; }

# A modified melody: another clef from "Chiave".
start_cantova
xdotool windowfocus --sync "$win"
for k in Return Down Return; do
    xdotool key "$k"
    sleep 0.1
done
"$frame_tool" "$work/modified.png" Return Down Return
shows "$work/modified.png" "the clef chosen"
close_window
sleep 1
kill -0 "$app" 2>/dev/null || { echo "FAIL: closing with a modified melody ended the editor without asking"; exit 1; }
# The question is a top-level window of its own with the same title, which
# marks the melody as modified.
cantova_windows() { xwininfo -root -children | awk '/"\*Cantova"/ {print $1}'; }
box=$(cantova_windows | while read -r id; do [ $((id)) != $((win)) ] && echo "$id"; done | head -1)
[ -n "$box" ] || { echo "FAIL: no question appeared when closing with a modified melody"; exit 1; }
xdotool windowfocus --sync "$box"
xdotool key Return  # the default answer is Annulla
for _ in $(seq 50); do
    cantova_windows | grep -q "$box" || break
    sleep 0.1
done
cantova_windows | grep -q "$box" && { echo "FAIL: the question did not go away on Annulla"; exit 1; }
sleep 0.5
kill -0 "$app" 2>/dev/null || { echo "FAIL: Annulla ended the editor"; exit 1; }
xdotool windowfocus --sync "$win"
shows "$work/modified.png" "the melody after Annulla"

echo "PASS: closing ends an unchanged editor and asks before losing a modified melody"
