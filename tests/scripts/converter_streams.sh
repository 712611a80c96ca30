#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The five converters on streams and special outputs: "-" as input and as
# output, a FIFO and process substitution named as given (read as cat reads
# them), a FIFO reached through a DOS or completed name (refused at once),
# -o /dev/stdout, /dev/null, /dev/full and a FIFO written directly, binary
# output refused on a terminal, a failed write leaving nothing half-written,
# --help and --version on a full device, and another user's symbolic link
# in a shared folder never followed. The cases that write to /dev run as
# the user nobody, who cannot replace anything there.
# usage: converter_streams.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
command -v setpriv >/dev/null || fail "missing setpriv (Debian package util-linux)"
command -v script >/dev/null || fail "missing script (Debian package bsdutils)"
[ "$(id -u)" == 0 ] || { echo "not root: these cases need root to become nobody and another user"; exit 1; }
nobody=65534
other=65533  # a second ordinary user, who plants the link
as_nobody() { setpriv --reuid=$nobody --regid=$nobody --clear-groups "$@"; }

work=$(mktemp -d /tmp/streams_XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work" || exit 1
mkdir in ref
make_score in/SONG.CTV 120 15:4 20:3 r:4 22:4:1 || fail "no score"
"$ctv2mid" -o in/SONG.MID in/SONG.CTV || fail "no MIDI file"
"$build/app/ctv2xml" -o in/SONG.XML in/SONG.CTV || fail "no MusicXML file"
chmod -R a+rX in

# The programs: name, input, extension of the output beside it, and
# whether the output is binary.
programs=("ctv2mid SONG.CTV MID binary" "ctv2xml SONG.CTV musicxml text" "ctv2wav SONG.CTV wav binary"
    "mid2ctv SONG.MID CTV binary" "xml2ctv SONG.XML CTV binary")

# names_dropped KIND FILE: the bytes with the names a file carries taken
# out: the MIDI track name (and the track length it counts in), the
# MusicXML title and part name. The rest must be the same, whatever the
# output came from.
names_dropped() {
    "$python" - "$@" <<'PYTHON'
import re, sys
kind, path = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
if kind == "ctv2mid":
    at = data.index(b"\x00\xff\x03")
    length = data[at + 3]
    data = data[:at + 3] + b"\x00" + data[at + 4 + length:]
    track = len(data) - 22
    data = data[:18] + track.to_bytes(4, "big") + data[22:]
elif kind == "ctv2xml":
    data = re.sub(rb"<work-title>[^<]*</work-title>", b"<work-title/>", data)
    data = re.sub(rb"<part-name>[^<]*</part-name>", b"<part-name/>", data)
sys.stdout.buffer.write(data)
PYTHON
}
# same OUT REF PROGRAM WHAT: OUT is REF but for the names it carries.
same() {
    [ -s "$1" ] || fail "$4: nothing came out"
    cmp -s <(names_dropped "$3" "$1") <(names_dropped "$3" "$2") || fail "$4: the output differs from a file's"
}
# expect STATUS MESSAGE WHAT COMMAND...: the status and, when MESSAGE is
# not empty, stderr exactly.
expect() {
    local want=$1 message=$2 what=$3 status=0
    shift 3
    "$@" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" == "$want" ] || fail "$what: status $status, not $want: $(cat "$work/err")"
    [ -z "$message" ] || [ "$(cat "$work/err")" == "$message" ] ||
        fail "$what: stderr '$(cat "$work/err")', not '$message'"
}
listing() { ls -A "$1" | tr '\n' ' '; }

for entry in "${programs[@]}"; do
    read -r program input beside kind <<<"$entry"
    p=$build/app/$program
    [ -x "$p" ] || fail "no $p"
    lower=${input%.*}
    ref=ref/$program
    "$p" -o "$ref" "in/$input" || fail "$program: no output from a file"
    chmod 644 "$ref"

    # "-" as the input, to standard output with and without -o -.
    "$p" - <"in/$input" >out.a || fail "$program -: status $?"
    same out.a "$ref" "$program" "$program - <FILE"
    "$p" -o - - <"in/$input" >out.b || fail "$program -o - -: status $?"
    cmp -s out.a out.b || fail "$program -o - -: differs from $program -"
    # A FIFO named as given, and the /dev/fd/N of process substitution.
    mkfifo fifo
    cat "in/$input" >fifo &
    "$p" fifo >out.c || fail "$program FIFO: status $?"
    wait
    cmp -s out.a out.c || fail "$program FIFO: differs from $program -"
    rm fifo
    "$p" -o out.d <(cat "in/$input") || fail "$program <(...): status $?"
    cmp -s out.a out.d || fail "$program <(...) -o FILE: differs from $program -"
    [ -f out.d ] && [ ! -L out.d ] || fail "$program -o FILE: not a regular file"
    rm -f out.?

    # A FIFO reached through a DOS name or a completed name: refused at once.
    # (xml2ctv completes a path with .musicxml, a DOS name with .XML.)
    dir=$(mktemp -d "$work/dos_XXXXXX")
    completed=${input##*.}
    [ "$program" != xml2ctv ] || completed=musicxml
    mkfifo "$dir/PIPE.${input##*.}"
    [ -e "$dir/PIPE.$completed" ] || mkfifo "$dir/PIPE.$completed"
    (cd "$dir" && expect 1 "$program: pipe: Not a file (a FIFO)" "$program pipe (a DOS name)" timeout 10 "$p" pipe) ||
        exit 1
    (cd "$dir" && expect 1 "$program: ./PIPE: Not a file (a FIFO)" "$program ./PIPE (completed)" \
        timeout 10 "$p" ./PIPE) || exit 1
    want=$( (echo "PIPE.${input##*.}"; echo "PIPE.$completed") | sort -u | tr '\n' ' ')
    [ "$(listing "$dir")" == "$want" ] || fail "$program: a refused FIFO left $(listing "$dir")"
    rm -rf "$dir"

    # -o a FIFO: written directly, never replaced by a file.
    mkfifo outfifo
    cat outfifo >out.e &
    "$p" -o outfifo "in/$input" || fail "$program -o FIFO: status $?"
    wait
    cmp -s out.e "$ref" || fail "$program -o FIFO: not the file's bytes"
    [ -p outfifo ] || fail "$program -o FIFO: the FIFO was replaced"
    rm -f outfifo out.e

    # As nobody, onto the machine's own devices: /dev/stdout is the
    # descriptor (here a file root opened), /dev/null takes it all,
    # /dev/full refuses it in the system's words.
    expect 0 "" "$program -o /dev/stdout" as_nobody "$p" -o /dev/stdout "in/$input"
    cmp -s "$work/out" "$ref" || fail "$program -o /dev/stdout: not the file's bytes"
    : >kept
    inode=$(stat -c %i kept)
    as_nobody "$p" -o /dev/stdout "in/$input" >>kept || fail "$program -o /dev/stdout >>FILE failed"
    [ "$(stat -c %i kept)" == "$inode" ] && cmp -s kept "$ref" || fail "$program -o /dev/stdout: the file behind it was replaced"
    rm kept
    expect 0 "" "$program -o /dev/null" as_nobody "$p" -o /dev/null "in/$input"
    [ ! -s "$work/out" ] || fail "$program -o /dev/null wrote to stdout"
    expect 1 "$program: /dev/full: No space left on device" "$program -o /dev/full" \
        as_nobody "$p" -o /dev/full "in/$input"
    status=0
    as_nobody "$p" -o - "in/$input" >/dev/full 2>"$work/err" || status=$?
    [ "$status" == 1 ] && [ "$(cat "$work/err")" == "$program: standard output: No space left on device" ] ||
        fail "$program -o - >/dev/full: status $status, '$(cat "$work/err")'"
    for option in --help --version; do
        status=0
        as_nobody "$p" $option >/dev/full 2>"$work/err" || status=$?
        [ "$status" == 1 ] && [ "$(cat "$work/err")" == "$program: standard output: No space left on device" ] ||
            fail "$program $option >/dev/full: status $status, '$(cat "$work/err")'"
    done
    [ "$(listing in)" == "SONG.CTV SONG.MID SONG.XML " ] || fail "$program: the inputs' folder now holds $(listing in)"

    # A write that fails part way leaves nothing in the file behind
    # standard output.
    status=0
    (trap '' XFSZ && ulimit -f 1 && "$p" -o - "in/$input" >partial 2>"$work/err") || status=$?
    if [ "$program" == ctv2wav ]; then
        [ "$status" == 1 ] && [ "$(cat "$work/err")" == "$program: standard output: File too large" ] ||
            fail "$program past the size limit: status $status, '$(cat "$work/err")'"
        [ ! -s partial ] || fail "$program past the size limit left $(stat -c %s partial) bytes"
    fi
    rm -f partial

    # On a terminal: binary output refused before the input is read;
    # MusicXML is text and shown.
    script -qec "$p -o - in/$input" /dev/null >tty </dev/null
    status=$?
    if [ "$kind" == binary ]; then
        [ "$status" == 1 ] || fail "$program -o - on a terminal: status $status"
        [ "$(tr -d '\r' <tty)" == "$program: standard output: a terminal: binary output is not written to one (redirect it, or name a file with -o)" ] ||
            fail "$program on a terminal printed '$(cat -v tty | head -c 300)'"
    else
        [ "$status" == 0 ] && grep -q "<work-title>SONG</work-title>" tty || fail "$program on a terminal: no MusicXML"
    fi
    rm tty

    # Another user's link in a sticky, world-writable folder: refused, even
    # with -f, its target left alone; the user's own link there is followed.
    mkdir -m 1777 shared
    mkdir victim && chown $nobody:$nobody victim
    echo precious >victim/file && chown $nobody:$nobody victim/file
    cp "in/$input" shared/ && chown $nobody:$nobody "shared/$input"
    out=shared/SONG.$beside
    ln -s "$work/victim/file" "$out"
    chown -h $other:$other "$out"
    trap_message="$program: $out: a symbolic link of another user in a shared folder: not followed, so its target is left alone"
    if [ "$program" == mid2ctv ] || [ "$program" == xml2ctv ]; then
        # Without -f any old score is kept; with it, still not through a trap.
        expect 1 "$program: $out: already exists (use -f to replace it)" "$program beside a trap" \
            as_nobody "$p" "shared/$input"
        expect 1 "$trap_message" "$program -f beside a trap" as_nobody "$p" -f "shared/$input"
    else
        expect 1 "$trap_message" "$program beside a trap" as_nobody "$p" "shared/$input"
    fi
    trap_message=${trap_message/$out/shared/x}
    ln -s "$work/victim/file" shared/x && chown -h $other:$other shared/x
    # xml2ctv keeps a file that -o names, too, unless -f.
    force=()
    if [ "$program" == xml2ctv ]; then
        expect 1 "$program: shared/x: already exists (use -f to replace it)" "$program -o an old file" \
            as_nobody "$p" -o shared/x "shared/$input"
        force=(-f)
    fi
    expect 1 "$trap_message" "$program -o a trap" as_nobody "$p" "${force[@]}" -o shared/x "shared/$input"
    [ "$(cat victim/file)" == precious ] || fail "$program: the trap's target was written"
    [ -L "$out" ] && [ -L shared/x ] || fail "$program: a trap link was replaced"
    chown -h $nobody:$nobody shared/x
    expect 0 "" "$program -o the user's own link" as_nobody "$p" "${force[@]}" -o shared/x "shared/$input"
    cmp -s victim/file "$ref" || fail "$program: the user's own link was not followed to its target"
    rm -rf shared victim
done
echo "PASS: the five converters on streams, devices, terminals and shared folders"
