#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real ctv2mid on its command line: usage text, names, paths, replacing an
# old output, the scores it refuses (message, status 1, nothing written),
# names that are no file, and the permissions of an ordinary user.
# usage: convert_command_line.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
need_tools midicsv cmp

# No dot in the directory's path: the converter cuts its argument at the first ".".
work=$(mktemp -d /tmp/convert_XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

hex_file() { "$python" -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1]))' "$1" >"$2"; }

# run ARGS...: the program's stdout, stderr and status in out, err, status.
run() {
    "$ctv2mid" "$@" >out 2>err
    status=$?
}
listing() { ls -A | grep -v -x -e out -e err -e expected | sort | tr '\n' ' '; }

usage=$work/expected
printf '%s\r\n' "CTV2MID - CONVERSIONE DA FILE .CTV (CANTOVA) A FILE .MID" "Uso: CTV2MID NomeFile" \
    "Nomefile: Nome del file in input (.CTV)" "Il file di output ha lo stesso nome, ma estensione .MID" >"$usage"

# The 90-byte file of SONG, tempo 120, one quarter note of middle C.
hex_file "4D546864000000060000000100C04D54726B00000044 00FF580404021808 00FF0304534F4E47
          00FF0111524F56414C2042454E5449532031393934 00FF510307A120 00FF59020000 00FF210100
          00903C40813180 3C40 0FFF2F00" song90.mid

# Usage: no word, blanks only, or "/?" anywhere; nothing is touched.
make_score song.ctv 120 15:4
for args in "" "   " "/?" "song /?" "song/?" "/? song"; do
    before=$(listing)
    if [ -z "$args" ]; then run; else run "$args"; fi
    [ "$status" == 0 ] || fail "usage for '$args': status $status"
    cmp -s out "$usage" || fail "usage for '$args': $(od -c out | head -3)"
    [ -s err ] && fail "usage for '$args' wrote to stderr"
    [ "$(listing)" == "$before" ] || fail "usage for '$args' touched files"
done

# Names: lower case, any extension, found ignoring case; success is silent.
# The output takes the score's own host name: song.ctv gives song.mid.
for args in song SONG song.ctv song.xyz Song.; do
    rm -f song.mid
    run "$args"
    [ "$status" == 0 ] || fail "$args: status $status: $(cat err)"
    [ -s out ] || [ -s err ] && fail "$args: printed something"
    cmp -s song.mid song90.mid || fail "$args: song.mid differs from the worked example"
done

# An older, longer output is replaced whole, keeping its permission bits.
head -c 5000 /dev/urandom >song.mid
chmod 640 song.mid
run song
cmp -s song.mid song90.mid || fail "the old song.mid was not replaced whole"
[ "$(stat -c %a song.mid)" == 640 ] || fail "the permission bits of song.mid changed"

# fingerprint: every name in the current directory with its bytes' checksum.
fingerprint() { find . -mindepth 1 -printf '%P\n' | sort | while read -r f; do echo "$f $(md5sum <"$f" 2>/dev/null)"; done; }

# output_name FILES ARG WRITTEN: in a fresh directory holding FILES (a name
# ending in .ctv in any case is the one-note score, anything else an old file
# holding "old"), ctv2mid ARG succeeds, WRITTEN holds the MIDI file, and every
# other file is there as it was, nothing else made.
output_name() {
    local files=$1 arg=$2 written=$3 dir
    dir=$(mktemp -d "$work/names_XXXXXX")
    (
        cd "$dir" || exit 1
        for f in $files; do
            if [[ "${f,,}" == *.ctv ]]; then make_score "$f" 120 15:4; else echo old >"$f"; fi
        done
        before=$(fingerprint | grep -v "^$written ")
        "$ctv2mid" "$arg" >out 2>err || fail "$arg in {$files}: status $?: $(cat err)"
        rm out err
        upper=${arg^^}
        [ "$(stat -c %s "$written" 2>/dev/null)" == $((86 + ${#upper})) ] && grep -qaF "$upper" "$written" ||
            fail "$arg in {$files}: $written is not the MIDI file; the directory holds $(ls | tr '\n' ' ')"
        [ "$(fingerprint | grep -v "^$written ")" == "$before" ] ||
            fail "$arg in {$files}: other files changed; the directory holds $(ls | tr '\n' ' ')"
    ) || exit 1
    rm -rf "$dir"
}
# The score's own name with the extension MID in the case of its own; an old
# output found by that name ignoring case, the exact name first; never the
# file that the typed name is an alias of (CANCI_~1.MID is cancióz.mid).
output_name "SONG.CTV" song SONG.MID
output_name "song.ctv" SONG song.mid
output_name "Song.Ctv" song Song.Mid
output_name "song.ctv SONG.MID" song SONG.MID
output_name "song.ctv SONG.MID song.mid" song song.mid
output_name "canción.ctv" 'CANCI_~1' "canción.mid"
output_name "canción.ctv cancioxx.mid cancióz.mid" 'CANCI_~1' "canción.mid"
output_name "canción.ctv canción.MID cancióz.mid" 'CANCI_~1' "canción.MID"
output_name "a_long_name.ctv a_long_other.mid" 'A_LONG~1' a_long_name.mid

# MY-SONG: word 1 is MY.
make_score my.ctv 90 20:4
run my-song
[ "$status" == 0 ] && [ -f my.mid ] || fail "my-song did not convert MY.CTV"
rm -f my.ctv my.mid
run my-song
[ "$status" == 1 ] && grep -qx "ctv2mid: my-song: File not found" err || fail "my-song without MY.CTV: $(cat err)"

# A name starting with ".": the base name is empty and the score ".CTV".
run '..\song'
[ "$status" == 1 ] && grep -qx "ctv2mid: ..\\\\song: File not found" err || fail "..\\song: $(cat err)"

# A DOS path from the root of drive C: to a directory of another case.
mkdir -p Tunes/Old
make_score Tunes/Old/Song.ctv 120 15:4
dospath="C:$(tr / '\\' <<<"$work")\\TUNES\\OLD\\SONG"
(cd / && "$ctv2mid" "$dospath") || fail "$dospath did not convert"
[ -f Tunes/Old/Song.mid ] || fail "$dospath: no Tunes/Old/Song.mid"
# The track name is the whole base name, in capitals as the command tail gives it.
upper=${dospath^^}
[ "$(stat -c %s Tunes/Old/Song.mid)" == $((86 + ${#upper})) ] || fail "$dospath: wrong length"
grep -qaF "$upper" Tunes/Old/Song.mid || fail "$dospath: the track name is not $upper"
run 'A:\SONG'
[ "$status" == 1 ] && grep -qx 'ctv2mid: A:\\SONG: Disk not ready' err || fail "A:\\SONG: $(cat err)"
run 'NOWHERE\SONG'
[ "$status" == 1 ] && grep -qx 'ctv2mid: NOWHERE\\SONG: Path not found' err || fail "NOWHERE\\SONG: $(cat err)"

# refused NAME PATTERN: ctv2mid NAME fails with a message matching PATTERN,
# status 1, and leaves NAME.MID as it was (absent, or an old one unchanged).
refused() {
    local name=$1 pattern=$2
    for old in none kept; do
        rm -f "$name.MID"
        [ "$old" == kept ] && echo "old output" >"$name.MID"
        run "$name"
        [ "$status" == 1 ] || fail "$name: status $status, expected 1"
        grep -Eq "^ctv2mid: $pattern\$" err || fail "$name: message '$(cat err)' does not match '$pattern'"
        [ -s out ] && fail "$name: wrote to stdout"
        if [ "$old" == kept ]; then
            [ "$(cat "$name.MID")" == "old output" ] || fail "$name: the old $name.MID was changed"
        else
            [ -e "$name.MID" ] && fail "$name: wrote $name.MID"
        fi
        [ -z "$(ls -A | grep '^\.')" ] || fail "$name: left a temporary file: $(ls -A)"
    done
    return 0
}

head -c 15 /dev/zero >SHORT.CTV
refused SHORT "SHORT: no header record .*"
make_score ZERO.CTV 0 15:4
refused ZERO "ZERO: tempo 0 in the header .*"
make_score THREE.CTV 3 15:4
refused THREE "THREE: tempo 3 in the header .*"
make_score MINUS.CTV -90 15:4
refused MINUS "MINUS: tempo -90 in the header .*"
make_score LONG.CTV 120 4001*15:4
refused LONG "LONG: 4002 records, more than the 4001 .*"
make_score HIGH.CTV 120 15:4 54:4:0:1 15:4
refused HIGH "HIGH: record 3: MIDI key 128 outside 0\.\.127.*"
refused GONE "GONE: File not found"
make_score RO.CTV 120 15:4
echo "old output" >RO.MID
chmod 444 RO.MID
run ro
[ "$status" == 1 ] && grep -qx "ctv2mid: RO.MID: Permission denied" err || fail "read-only RO.MID: $(cat err)"
[ "$(cat RO.MID)" == "old output" ] || fail "the read-only RO.MID was changed"

# make_node KIND NAME: something that is no file under NAME.
make_node() {
    case $1 in
        fifo) mkfifo "$2" ;;
        # A device of our own with the null device's numbers, never one of the
        # machine's: a broken refusal would replace it with a regular file.
        device) mknod "$2" c 1 3 ;;
        directory) mkdir "$2" ;;
        socket) "$python" -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$2" ;;
    esac
}
# A score or an old output that is no file is refused at once (a time limit
# shows a wait), saying what it is; nothing is written and the node stays.
for kind in fifo:FIFO device:device directory:directory socket:socket; do
    node=${kind%%:*} said=${kind#*:}
    if [ "$node" == device ] && [ "$(id -u)" != 0 ]; then
        echo "device cases skipped: making a device node needs root" >&2
        continue
    fi
    for role in score output; do
        dir=$(mktemp -d "$work/kinds_XXXXXX")
        (
            cd "$dir" || exit 1
            if [ "$role" == score ]; then
                make_node "$node" SONG.CTV
                bad=song
            else
                make_score SONG.CTV 120 15:4
                make_node "$node" SONG.MID
                bad=SONG.MID
            fi
            before=$(stat -c '%n %F' -- *)
            timeout 10 "$ctv2mid" song >out 2>err
            status=$?
            rm out
            [ "$status" == 1 ] || fail "$node as the $role: status $status, expected 1"
            grep -qx "ctv2mid: $bad: Not a file (a $said)" err || fail "$node as the $role: '$(cat err)'"
            rm err
            [ "$(stat -c '%n %F' -- *)" == "$before" ] || fail "$node as the $role: the directory now holds $(stat -c '%n %F' -- *)"
        ) || exit 1
        rm -rf "$dir"
    done
done

# Permissions as an ordinary user sees them (the user nobody, from root):
# an old output is replaced only when the user may write it, whatever the
# directory allows, and keeps its owner, group and mode where the user may
# set them; in a directory that takes no new file a writable old output is
# rewritten in place.
if [ "$(id -u)" != 0 ]; then
    echo "not root: the permission cases need root to make the files of another user" >&2
else
    nobody=65534
    chmod 711 "$work"
    as_nobody() { setpriv --reuid=$nobody --regid=$nobody --clear-groups "$@"; }
    # permission_case DIR OLD STATUS MESSAGE OWNER MODE: DIR is open (the
    # user's own) or shut (root's, 0755); OLD is none or OWNER:GROUP:MODE of
    # an old SONG.MID holding "old"; then ctv2mid song as nobody exits with
    # STATUS and MESSAGE on stderr, and SONG.MID has OWNER:GROUP and MODE
    # (none: there is none), holding the MIDI file on success and "old" on a
    # refusal. Nothing else is left in the directory.
    permission_case() {
        local place=$1 old=$2 want_status=$3 message=$4 want_owner=$5 want_mode=$6 dir
        dir=$(mktemp -d "$work/perm_XXXXXX")
        chmod 755 "$dir"
        [ "$place" == open ] && chown $nobody:$nobody "$dir"
        make_score "$dir/SONG.CTV" 120 15:4
        chmod 644 "$dir/SONG.CTV"
        if [ "$old" != none ]; then
            echo old >"$dir/SONG.MID"
            chown "${old%:*}" "$dir/SONG.MID"
            chmod "${old##*:}" "$dir/SONG.MID"
        fi
        (cd "$dir" && umask 022 && as_nobody "$ctv2mid" song >"$work/out" 2>"$work/err")
        status=$?
        local what="$place directory, old SONG.MID $old"
        [ "$status" == "$want_status" ] || fail "$what: status $status, expected $want_status: $(cat "$work/err")"
        [ "$(cat "$work/err")" == "$message" ] || fail "$what: '$(cat "$work/err")', expected '$message'"
        if [ "$want_mode" == none ]; then
            [ -e "$dir/SONG.MID" ] && fail "$what: SONG.MID was made"
        else
            [ "$(stat -c %U:%G:%a "$dir/SONG.MID")" == "$want_owner:$want_mode" ] ||
                fail "$what: SONG.MID is $(stat -c %U:%G:%a "$dir/SONG.MID"), expected $want_owner:$want_mode"
            if [ "$want_status" == 0 ]; then
                cmp -s "$dir/SONG.MID" song90.mid || fail "$what: SONG.MID is not the MIDI file"
            else
                [ "$(cat "$dir/SONG.MID")" == old ] || fail "$what: the old SONG.MID was changed"
            fi
        fi
        [ "$(ls -A "$dir" | tr '\n' ' ')" == "SONG.CTV $([ "$want_mode" != none ] && echo "SONG.MID ")" ] ||
            fail "$what: the directory holds $(ls -A "$dir")"
        rm -rf "$dir"
    }
    denied="ctv2mid: SONG.MID: Permission denied"
    permission_case open root:root:644 1 "$denied" root:root 644
    permission_case open root:root:444 1 "$denied" root:root 444
    permission_case open nobody:nogroup:444 1 "$denied" nobody:nogroup 444
    permission_case shut none 1 "$denied" - none
    permission_case shut root:root:644 1 "$denied" root:root 644
    permission_case shut root:root:666 0 "" root:root 666
    permission_case open none 0 "" nobody:nogroup 644
    permission_case open nobody:nogroup:640 0 "" nobody:nogroup 640
    permission_case open nobody:root:660 0 "" nobody:nogroup 660
    permission_case open root:nogroup:664 0 "" nobody:nogroup 664

    # A rewrite in place that fails (here at a file size limit) puts the old
    # bytes back.
    dir=$(mktemp -d "$work/perm_XXXXXX")
    chmod 755 "$dir"
    make_score "$dir/FULL.CTV" 120 4000*15:4
    echo old >"$dir/FULL.MID"
    chmod 666 "$dir/FULL.MID" "$dir/FULL.CTV"
    (cd "$dir" && trap '' XFSZ && ulimit -f 4 && as_nobody "$ctv2mid" full >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" == 1 ] && grep -qx "ctv2mid: FULL.MID: File too large" "$work/err" ||
        fail "in place past the size limit: status $status, '$(cat "$work/err")'"
    [ "$(cat "$dir/FULL.MID")" == old ] || fail "in place past the size limit: the old bytes are gone"
    [ "$(ls -A "$dir" | tr '\n' ' ')" == "FULL.CTV FULL.MID " ] || fail "in place: the directory holds $(ls -A "$dir")"
    rm -rf "$dir"
fi

# The lowest tempo that fits, and the most records a score holds, convert.
make_score FOUR.CTV 4 15:4
run four
[ "$status" == 0 ] || fail "tempo 4: $(cat err)"
make_score FULL.CTV 120 4000*15:4
run full
[ "$status" == 0 ] || fail "4,000 notes: $(cat err)"

# Every MIDI file written here reads the same with midicsv and mido.
for file in song.mid FOUR.MID FULL.MID Tunes/Old/Song.mid; do
    [ -f "$file" ] || continue
    a=$("$python" "$scripts/convert_read_midi.py" "$file") || fail "mido cannot read $file"
    b=$(midicsv "$file" | awk -F', *' '$3=="Note_on_c"{print $2,"on",$5} $3=="Note_off_c"{print $2,"off",$5} $3=="End_track"{print $2,"end",0}') ||
        fail "midicsv cannot read $file"
    [ "$a" == "$b" ] || fail "$file: mido and midicsv disagree"
done
echo "command line cases pass"
