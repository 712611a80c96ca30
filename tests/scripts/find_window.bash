# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the real-window tests and benchmarks: find_window PATTERN prints
# the id of the first window whose name matches, waiting up to 20 s for it
# (nothing when none came). A search can stop at the X error of a window just
# killed going away, so it is asked again until the new window is there.
find_window() {
    local found= deadline=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$deadline" ]; do
        found=$(timeout 10 xdotool search --sync --name "$1" 2>/dev/null | head -1)
        [ -n "$found" ] && break
        sleep 0.2
    done
    echo "$found"
}
