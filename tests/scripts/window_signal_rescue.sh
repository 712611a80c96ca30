#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every signal whose default action would end the editor leaves a modified
# melody in an emergency copy and ends the editor with that signal's own
# status. The copy goes beside the score; where that fails (the folder
# read-only to the user, removed under the editor, on a full file system),
# to the recovery folder, then $HOME, then /tmp, as a file of the user's
# alone; with a working directory longer than a path may be, it is still
# written. Its path goes to stderr every time.
set -u
build=$1
window_test_name=window_signal_rescue
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"
python=$(command -v python3) || { echo "FAIL: python3 is not installed"; exit 1; }
# Others may pass through the scratch folder (the unprivileged runs below).
chmod 1777 "$work"

# SONG.CTV: tempo 120, clef 4, two notes; expected.bin is the melody after
# the change below (clef 5): only the header's clef differs.
"$python" - "$work/SONG.CTV" "$work/expected.bin" <<'PYTHON'
import struct, sys
records = [((0, 120, 0, 0, 0, 4), "INTESTAZIONE"), ((15, 4, 1, 1, 0, 0), "PRIMA NOTA"),
           ((22, 5, 2, 4, 0, 0), "ULTIMA")]
data = b"".join(struct.pack("<6h", *f) + t.ljust(20).encode() for f, t in records)
open(sys.argv[1], "wb").write(data)
changed = bytearray(data)
changed[10] = 5
open(sys.argv[2], "wb").write(bytes(changed))
PYTHON
chmod 644 "$work/SONG.CTV"

loaded_keys=(5 Return 1 Return Return)     # "File", "Caricamento", the only entry
changed_keys=(Escape 1 Return Down Return) # "Chiave": from clef 4 to 5
frame_after "$work/changed.png" "${loaded_keys[@]}" "${changed_keys[@]}"

# The editor in folder $1 (holding SONG.CTV), the song loaded and changed.
changed_in() {
    cantova_dir=$1
    frames_from=$1
    start_cantova
    xdotool windowfocus --sync "$win"
    local k
    for k in "${loaded_keys[@]}" "${changed_keys[@]}"; do
        send_key "$k"
        idle
    done
    shows "$work/changed.png" "SONG loaded and changed in ${1#"$work"/}"
}

# ends_by SIGNAL: the signal ends the editor with its own status.
ends_by() {
    kill -"$1" "$app"
    ended || { echo "FAIL: SIG$1 did not end the editor"; cat "$work/cantova.log"; exit 1; }
    local expected=$((128 + $(kill -l "$1")))
    [ "$status" = "$expected" ] || { echo "FAIL: SIG$1 with a modified melody ended with status $status, not $expected"; cat "$work/cantova.log"; exit 1; }
}

# copy_at PATH MODE WHAT: the copy is there, holds the melody, is named on
# stderr and, where given, has the mode.
copy_at() {
    local copy=$1 mode=$2 what=$3
    [ -f "$copy" ] || { echo "FAIL: $what: no emergency copy at $copy"; cat "$work/cantova.log"; exit 1; }
    grep -qF "$copy" "$work/cantova.log" || { echo "FAIL: $what: stderr does not name $copy"; cat "$work/cantova.log"; exit 1; }
    cmp -s "$copy" "$work/expected.bin" || { echo "FAIL: $what: the copy is not the melody"; exit 1; }
    if [ -n "$mode" ]; then
        [ "$(stat -c %a "$copy")" = "$mode" ] || { echo "FAIL: $what: the copy has mode $(stat -c %a "$copy"), not $mode"; exit 1; }
    fi
}
recovery=$work/state/cantova/recovery

start_x 1024x768x24

# Every ending signal, the score's folder writable: beside the score.
signals="TERM HUP INT QUIT USR1 USR2 ALRM VTALRM PROF XCPU XFSZ PIPE"
for signal in $signals; do
    mkdir -p "$work/scores" && cp "$work/SONG.CTV" "$work/scores/"
    changed_in "$work/scores"
    ends_by "$signal"
    copy_at "$work/scores/SONG-emergenza-1.CTV" "" "SIG$signal"
    cmp -s "$work/scores/SONG.CTV" "$work/SONG.CTV" || { echo "FAIL: SIG$signal changed SONG.CTV"; exit 1; }
    # Safe in its emergency copy, the melody is not offered again at start.
    ! ls "$recovery"/*.rec >/dev/null 2>&1 || { echo "FAIL: SIG$signal left a recovery copy beside the emergency copy"; exit 1; }
    rm -rf "$work/scores"
done

# The score's folder removed while the editor runs: the recovery folder.
mkdir -p "$work/gone" && cp "$work/SONG.CTV" "$work/gone/"
changed_in "$work/gone"
rm -rf "$work/gone"
ends_by TERM
copy_at "$recovery/SONG-emergenza-1.CTV" 600 "the folder removed"

# A full file system under the score: the recovery folder.
mkdir -p "$work/full"
if mount -t tmpfs -o size=256k,mode=0755 cantova-full "$work/full" 2>/dev/null; then
    trap 'umount -l "$work/full" 2>/dev/null; cleanup' EXIT
    cp "$work/SONG.CTV" "$work/full/"
    changed_in "$work/full"
    "$python" - "$work/full/filler" <<'PYTHON'
import sys
with open(sys.argv[1], "wb", buffering=0) as out:
    try:
        while True:
            out.write(b"\0" * 4096)
    except OSError:
        pass
    try:
        while True:
            out.write(b"\0")
    except OSError:
        pass
PYTHON
    ends_by TERM
    copy_at "$recovery/SONG-emergenza-1.CTV" 600 "a full file system"
    [ ! -e "$work/full/SONG-emergenza-1.CTV" ] || { echo "FAIL: a torn copy was left on the full file system"; exit 1; }
    umount "$work/full"
    full_case="a full file system"
else
    full_case="a full file system skipped: this user cannot mount a small file system"
    echo "$full_case"
fi

# A working directory longer than a path may be (over 4,096 bytes), where
# the chooser lists nothing: a new melody of one note.
long=$work/long
for i in $(seq 1 24); do long=$long/$(printf 'cartella-%03d-%0200d' "$i" 0); done
(
    cd "$work" || exit 1
    IFS=/
    for part in ${long#"$work"/}; do mkdir "$part" && cd "$part" || exit 1; done
) || { echo "FAIL: could not make the long folder"; exit 1; }
[ "${#long}" -gt 4096 ] || { echo "FAIL: the long folder is only ${#long} bytes"; exit 1; }
cantova_dir=$long
frames_from=$work/long
start_cantova
xdotool windowfocus --sync "$win"
press Escape Return Return # to the staff, a note composed and stored
ends_by TERM
# A new melody of one note: the header (tempo 90, clef 1) and the note.
"$python" - "$work/one_note.bin" <<'PYTHON'
import struct, sys
open(sys.argv[1], "wb").write(struct.pack("<6h", 0, 90, 0, 0, 0, 1) + b" " * 20)
PYTHON
beside=$(enter_folder "$long" && [ -f MELODIA-emergenza-1.CTV ] && head -c 32 MELODIA-emergenza-1.CTV | cmp -s - "$work/one_note.bin" && wc -c <MELODIA-emergenza-1.CTV)
if [ "$beside" = 64 ]; then
    grep -q "MELODIA-emergenza-1.CTV" "$work/cantova.log" || { echo "FAIL: the long folder: stderr does not name the copy"; cat "$work/cantova.log"; exit 1; }
    long_case="beside the score"
else
    copy=$recovery/MELODIA-emergenza-1.CTV
    [ -f "$copy" ] && [ "$(wc -c <"$copy")" = 64 ] && head -c 32 "$copy" | cmp -s - "$work/one_note.bin" ||
        { echo "FAIL: a working directory of ${#long} bytes: no copy of the one-note melody"; cat "$work/cantova.log"; exit 1; }
    grep -qF "$copy" "$work/cantova.log" || { echo "FAIL: the long folder: stderr does not name $copy"; exit 1; }
    long_case="in the recovery folder"
fi
(cd "$work" && rm -rf long)

# The score's folder read-only to the user, who is not root: the recovery
# folder, then $HOME, then /tmp, each time a file of the user's alone.
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
"${nobody[@]}" true 2>/dev/null || { echo "FAIL: cannot run as nobody (setpriv)"; exit 1; }
mkdir -p "$work/readonly" "$work/home" && cp "$work/SONG.CTV" "$work/readonly/"
chmod 755 "$work/readonly"
chown 65534:65534 "$work/home"
cantova_as=(env HOME="$work/home" "${nobody[@]}")
# start_cantova makes the state folder as root: nobody must own it.
as_nobody_in() {
    rm -rf "$work/state" && mkdir "$work/state" && chown 65534:65534 "$work/state"
    keep_recovery=1 changed_in "$work/readonly"
}
as_nobody_in
ends_by TERM
copy_at "$recovery/SONG-emergenza-1.CTV" 600 "the folder read-only, as nobody"
[ ! -e "$work/readonly/SONG-emergenza-1.CTV" ] || { echo "FAIL: nobody wrote into the read-only folder"; exit 1; }

# No recovery folder can be made: $HOME.
rm -rf "$work/state" && mkdir "$work/state" && chown 65534:65534 "$work/state" && chmod 555 "$work/state"
keep_recovery=1 changed_in "$work/readonly"
ends_by TERM
copy_at "$work/home/SONG-emergenza-1.CTV" 600 "the folder read-only and no recovery folder, as nobody"

# $HOME read-only too: /tmp, under a name of its own.
chmod 555 "$work/home"
keep_recovery=1 changed_in "$work/readonly"
ends_by TERM
in_tmp=$(grep -o '/tmp/SONG-emergenza-[0-9]*\.CTV' "$work/cantova.log" | head -1)
[ -n "$in_tmp" ] || { echo "FAIL: with nowhere else to go, stderr names no copy in /tmp"; cat "$work/cantova.log"; exit 1; }
[ "$(stat -c %u "$in_tmp")" = 65534 ] || { echo "FAIL: $in_tmp is not nobody's"; exit 1; }
copy_at "$in_tmp" 600 "nowhere but /tmp, as nobody"
rm -f "$in_tmp"

echo "PASS: $signals each leave the melody beside its score with the signal's status; the folder removed, $full_case, the folder read-only (recovery folder, \$HOME, /tmp, mode 600) and a ${#long}-byte working directory ($long_case) each keep it"
