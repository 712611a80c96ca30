#!/bin/bash
# The real ctv2mid on its command line: usage text, names, paths, replacing an
# old output, and the scores it refuses (message, status 1, nothing written).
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
for args in song SONG song.ctv song.xyz Song.; do
    rm -f SONG.MID
    run "$args"
    [ "$status" == 0 ] || fail "$args: status $status: $(cat err)"
    [ -s out ] || [ -s err ] && fail "$args: printed something"
    cmp -s SONG.MID song90.mid || fail "$args: SONG.MID differs from the worked example"
done

# An older, longer output is replaced whole, keeping its permission bits.
head -c 5000 /dev/urandom >SONG.MID
chmod 640 SONG.MID
run song
cmp -s SONG.MID song90.mid || fail "the old SONG.MID was not replaced whole"
[ "$(stat -c %a SONG.MID)" == 640 ] || fail "the permission bits of SONG.MID changed"

# MY-SONG: word 1 is MY.
make_score my.ctv 90 20:4
run my-song
[ "$status" == 0 ] && [ -f MY.MID ] || fail "my-song did not convert MY.CTV"
rm -f my.ctv MY.MID
run my-song
[ "$status" == 1 ] && grep -qx "ctv2mid: File not found: MY.CTV" err || fail "my-song without MY.CTV: $(cat err)"

# A name starting with ".": the base name is empty and the score ".CTV".
run '..\song'
[ "$status" == 1 ] && grep -qx "ctv2mid: File not found: .CTV" err || fail "..\\song: $(cat err)"

# A DOS path from the root of drive C: to a directory of another case.
mkdir -p Tunes/Old
make_score Tunes/Old/Song.ctv 120 15:4
dospath="C:$(tr / '\\' <<<"$work")\\TUNES\\OLD\\SONG"
(cd / && "$ctv2mid" "$dospath") || fail "$dospath did not convert"
[ -f Tunes/Old/SONG.MID ] || fail "$dospath: no Tunes/Old/SONG.MID"
# The track name is the whole base name, in capitals as the command tail gives it.
upper=${dospath^^}
[ "$(stat -c %s Tunes/Old/SONG.MID)" == $((86 + ${#upper})) ] || fail "$dospath: wrong length"
grep -qaF "$upper" Tunes/Old/SONG.MID || fail "$dospath: the track name is not $upper"
run 'A:\SONG'
[ "$status" == 1 ] && grep -qx 'ctv2mid: Disk not ready: A:\\SONG.CTV' err || fail "A:\\SONG: $(cat err)"
run 'NOWHERE\SONG'
[ "$status" == 1 ] && grep -qx 'ctv2mid: Path not found: NOWHERE\\SONG.CTV' err || fail "NOWHERE\\SONG: $(cat err)"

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
refused SHORT "SHORT\.CTV: no header record .*"
make_score ZERO.CTV 0 15:4
refused ZERO "ZERO\.CTV: tempo 0 in the header .*"
make_score THREE.CTV 3 15:4
refused THREE "THREE\.CTV: tempo 3 in the header .*"
make_score MINUS.CTV -90 15:4
refused MINUS "MINUS\.CTV: tempo -90 in the header .*"
make_score LONG.CTV 120 4001*15:4
refused LONG "LONG\.CTV: 4002 records, more than the 4001 .*"
make_score HIGH.CTV 120 15:4 54:4:0:1 15:4
refused HIGH "HIGH\.CTV: record 3: MIDI key 128 outside 0\.\.127.*"
refused GONE "File not found: GONE\.CTV"
make_score RO.CTV 120 15:4
echo "old output" >RO.MID
chmod 444 RO.MID
run ro
[ "$status" == 1 ] && grep -qx "ctv2mid: Permission denied: RO.MID" err || fail "read-only RO.MID: $(cat err)"
[ "$(cat RO.MID)" == "old output" ] || fail "the read-only RO.MID was changed"

# The lowest tempo that fits, and the most records a score holds, convert.
make_score FOUR.CTV 4 15:4
run four
[ "$status" == 0 ] || fail "tempo 4: $(cat err)"
make_score FULL.CTV 120 4000*15:4
run full
[ "$status" == 0 ] || fail "4,000 notes: $(cat err)"

# Every MIDI file written here reads the same with midicsv and mido.
for file in SONG.MID MY.MID FOUR.MID FULL.MID Tunes/Old/SONG.MID; do
    [ -f "$file" ] || continue
    a=$("$python" "$scripts/convert_read_midi.py" "$file") || fail "mido cannot read $file"
    b=$(midicsv "$file" | awk -F', *' '$3=="Note_on_c"{print $2,"on",$5} $3=="Note_off_c"{print $2,"off",$5} $3=="End_track"{print $2,"end",0}') ||
        fail "midicsv cannot read $file"
    [ "$a" == "$b" ] || fail "$file: mido and midicsv disagree"
done
echo "command line cases pass"
