#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Both programs' command lines as a table: the arguments, the exit status,
# stdout and stderr, which files are written and their bytes. The DOS forms
# keep their old results; the Linux forms add options, host paths, several
# scores, -o, and a time and key signature that mido and midicsv read back.
# usage: command_lines.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
need_tools midicsv cmp
cantova=$build/app/cantova
[ -x "$cantova" ] || fail "no cantova at $cantova"
version=$(sed -n 's/^project(Cantova VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

work=$(mktemp -d /tmp/command_lines_XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/expected"

# midi NAME [TIME KEY]: the MIDI file of the one-note score below with the
# track name NAME, worked out from the format: the header, 4/4 (or the
# four TIME bytes), the name, the credit, tempo 120, C major (or the two KEY
# bytes), port 0, middle C for a quarter note, the end.
midi() {
    "$python" - "$@" <<'PYTHON'
import sys
name = sys.argv[1].encode()
time = bytes.fromhex(sys.argv[2]) if len(sys.argv) > 2 else bytes([4, 2, 24, 8])
key = bytes.fromhex(sys.argv[3]) if len(sys.argv) > 3 else bytes([0, 0])
track = (b"\0\xff\x58\x04" + time + b"\0\xff\x03" + bytes([len(name)]) + name +
         b"\0\xff\x01\x11ROVAL BENTIS 1994" + b"\0\xff\x51\x03\x07\xa1\x20" + b"\0\xff\x59\x02" + key +
         b"\0\xff\x21\x01\0" + bytes.fromhex("00903C40813180 3C40 0FFF2F00"))
sys.stdout.buffer.write(b"MThd\0\0\0\x06\0\0\0\x01\0\xc0MTrk" + len(track).to_bytes(4, "big") + track)
PYTHON
}
# The worked example of the format for SONG must come out of midi itself.
midi SONG | cmp -s - <("$python" -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1]))' \
    "4D546864000000060000000100C04D54726B0000004400FF58040402180800FF0304534F4E4700FF0111524F56414C2042454E5449532031393934
     00FF510307A12000FF5902000000FF21010000903C408131803C400FFF2F00") || fail "the expected bytes are not the worked example"

usage=$work/expected/usage
printf '%s\r\n' "CTV2MID - CONVERSIONE DA FILE .CTV (CANTOVA) A FILE .MID" "Uso: CTV2MID NomeFile" \
    "Nomefile: Nome del file in input (.CTV)" "Il file di output ha lo stesso nome, ma estensione .MID" >"$usage"
hint() { printf "%s\nTry '%s --help' for more information.\n" "$1" "${1%%:*}"; }

# Every case starts from these files: the one-note score under several
# names, a score with no record, and a directory.
fresh() {
    rm -rf "$work/run"
    mkdir -p "$work/run/sub"
    cd "$work/run" || exit 1
    for f in SONG.CTV "My Song.ctv" sub/Tune.ctv my-song.ctv; do make_score "$f" 120 15:4; done
    head -c 10 /dev/zero >BAD.CTV
}
# A case runs PROGRAM with stdout and stderr in $work/out and $work/err.
run_program() {
    local program=$1
    shift
    if [ "$program" = cantova ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$cantova" "$@" >"$work/out" 2>"$work/err"
    else
        "$ctv2mid" "$@" >"$work/out" 2>"$work/err"
    fi
}
source "$scripts/command_table.bash"

midi SONG >"$work/expected/SONG"
midi "My Song" >"$work/expected/MySong"
midi Tune >"$work/expected/Tune"
midi my-song >"$work/expected/my-song"
midi 'SUB\TUNE' >"$work/expected/SUBTUNE"
midi SONG "03 02 18 08" "02 00" >"$work/expected/SONG-3-4-D"
midi "My Song" "06 03 24 08" "FB 01" >"$work/expected/MySong-6-8-Bbm"
midi Tune "02 01 30 08" "00 00" >"$work/expected/Tune-2-2"
midi Tune "04 02 18 08" "FD 00" >"$work/expected/Tune-Eb"

# The DOS forms, as they always were.
case_ ctv2mid 0 @usage "" "" --
case_ ctv2mid 0 @usage "" "" -- "   "
case_ ctv2mid 0 @usage "" "" -- /?
case_ ctv2mid 0 @usage "" "" -- SONG /?
case_ ctv2mid 0 @usage "" "" -- --time 3/4 /?
case_ ctv2mid 0 "" "" "SONG.MID=SONG" -- SONG
case_ ctv2mid 0 "" "" "SONG.MID=SONG" -- song.ctv
case_ ctv2mid 0 "" "" "sub/Tune.mid=SUBTUNE" -- 'sub\tune'
case_ ctv2mid 1 "" "ctv2mid: gone: File not found" "" -- gone
case_ ctv2mid 1 "" "ctv2mid: my-song.xyz: File not found" "" -- my-song.xyz
case_ ctv2mid 1 "" "ctv2mid: bad: no header record (the file is shorter than 16 bytes)" "" -- bad
# Help, version and wrong command lines.
"$ctv2mid" --help >"$work/expected/help" || fail "ctv2mid --help failed"
[ "$(head -1 "$work/expected/help")" = 'Usage: ctv2mid [OPTION]... SCORE...' ] || fail "the help begins '$(head -1 "$work/expected/help")'"
for option in -o, --output=FILE --time=N/D --key=KEY --help --version; do
    grep -q -- "$option" "$work/expected/help" || fail "the help says nothing of $option"
done
case_ ctv2mid 0 @help "" "" -- --help
case_ ctv2mid 0 @help "" "" -- -h
case_ ctv2mid 0 @help "" "" -- SONG gone --help
case_ ctv2mid 0 "$(version_text ctv2mid)" "" "" -- --version
case_ ctv2mid 2 "" "$(hint "ctv2mid: invalid option -- 'x'")" "" -- -x
case_ ctv2mid 2 "" "$(hint "ctv2mid: unrecognized option '--tempo=90'")" "" -- --tempo=90 SONG
case_ ctv2mid 2 "" "$(hint "ctv2mid: no score given")" "" -- --time 3/4
case_ ctv2mid 2 "" "$(hint "ctv2mid: option '--key' requires an argument")" "" -- SONG --key
case_ ctv2mid 2 "" "$(hint "ctv2mid: --key: 'H' is no key (C, F#, Bb, Am, C#m, ...)")" "" -- --key H SONG
case_ ctv2mid 2 "" "$(hint "ctv2mid: --key: 'G#' is no key (C, F#, Bb, Am, C#m, ...)")" "" -- --key=G# SONG
case_ ctv2mid 2 "" "$(hint "ctv2mid: --time: '3/5' is no time signature (N/D: 3/4, 6/8, 2/2, ...)")" "" -- --time 3/5 SONG
case_ ctv2mid 2 "" "$(hint "ctv2mid: -o names the output of one score, and 2 are given")" "" -- -o out.mid SONG my-song
# Host paths: beside the score, under its own name; the track takes it too.
case_ ctv2mid 0 "" "" "SONG.MID=SONG" -- ./SONG.CTV
case_ ctv2mid 0 "" "" "sub/Tune.mid=Tune" -- sub/Tune
case_ ctv2mid 0 "" "" "sub/Tune.mid=Tune" -- "$work/run/sub/Tune.ctv"
case_ ctv2mid 0 "" "" "My Song.mid=MySong" -- "My Song.ctv"
case_ ctv2mid 0 "" "" "My Song.mid=MySong" -- "My Song"
case_ ctv2mid 0 "" "" "my-song.mid=my-song" -- my-song
case_ ctv2mid 1 "" "ctv2mid: My Tune.ctv: File not found" "" -- "My Tune.ctv"
case_ ctv2mid 1 "" "ctv2mid: ./song: File not found" "" -- ./song
case_ ctv2mid 1 "" "ctv2mid: sub/: Not a file (a directory)" "" -- sub/
# Several scores in turn: each failure with its file, the others written.
case_ ctv2mid 0 "" "" "SONG.MID=SONG|My Song.mid=MySong|sub/Tune.mid=Tune" -- SONG "My Song" sub/Tune
case_ ctv2mid 1 "" "ctv2mid: GONE: File not found" "SONG.MID=SONG|sub/Tune.mid=Tune" -- SONG GONE sub/Tune
case_ ctv2mid 1 "" "ctv2mid: BAD: no header record (the file is shorter than 16 bytes)
ctv2mid: ./gone.ctv: File not found" "SONG.MID=SONG" -- BAD ./gone.ctv SONG
# -o: a file, or standard output; never the score itself.
case_ ctv2mid 0 "" "" "out.mid=SONG" -- -o out.mid SONG
case_ ctv2mid 0 "" "" "sub/x.mid=MySong" -- --output=sub/x.mid "My Song"
case_ ctv2mid 0 @SONG "" "" -- -o - SONG
case_ ctv2mid 1 "" "ctv2mid: SONG: the output SONG.CTV would replace the score itself" "" -- -o SONG.CTV SONG
case_ ctv2mid 1 "" "ctv2mid: sub: Not a file (a directory)" "" -- -o sub SONG
case_ ctv2mid 1 "" "ctv2mid: nowhere/x.mid: No such file or directory" "" -- -o nowhere/x.mid SONG
# A time and a key signature in place of 4/4 and C major.
case_ ctv2mid 0 @SONG-3-4-D "" "" -- -o - --time 3/4 --key D SONG
case_ ctv2mid 0 "" "" "SONG.MID=SONG-3-4-D" -- --time=3/4 --key=D SONG
case_ ctv2mid 0 "" "" "My Song.mid=MySong-6-8-Bbm" -- --time 6/8 --key Bbm "My Song"
case_ ctv2mid 0 "" "" "sub/Tune.mid=Tune-2-2" -- --time 2/2 sub/Tune
case_ ctv2mid 0 "" "" "sub/Tune.mid=Tune-Eb" -- --key Eb sub/Tune.ctv
# cantova: help, version and wrong command lines need no display.
env -u DISPLAY "$cantova" --help >"$work/expected/cantova-help" || fail "cantova --help failed"
[ "$(head -1 "$work/expected/cantova-help")" = 'Usage: cantova [OPTION]... [FILE]' ] ||
    fail "cantova's help begins '$(head -1 "$work/expected/cantova-help")'"
grep -q -- --no-mouse "$work/expected/cantova-help" || fail "cantova's help says nothing of --no-mouse"
case_ cantova 0 @cantova-help "" "" -- --help
case_ cantova 0 @cantova-help "" "" -- -h SONG
case_ cantova 0 "$(version_text cantova)" "" "" -- --version
case_ cantova 2 "" "$(hint "cantova: unrecognized option '--mouse'")" "" -- --mouse
case_ cantova 2 "" "$(hint "cantova: one FILE at most, and 2 are given")" "" -- SONG my-song
# MIDI bytes are never poured onto a terminal.
fresh
script -qec "$ctv2mid -o - SONG" /dev/null >"$work/tty" </dev/null
status=$?
[ "$status" = 1 ] || fail "-o - on a terminal: status $status"
[ "$(tr -d '\r' <"$work/tty")" = "ctv2mid: standard output: a terminal: binary output is not written to one (redirect it, or name a file with -o)" ] ||
    fail "-o - on a terminal printed '$(cat -v "$work/tty")'"
echo "$cases command lines as expected"

# A melody in 3/4 and D major, read back by two MIDI readers: one time
# signature and one key signature, both at the start, then the notes.
fresh
make_score waltz.ctv 120 16:4 18:4:0:1 20:4 16:3:1 18:4:0:1 19:4 20:4 16:3:1 || fail "no waltz"
"$ctv2mid" --time 3/4 --key D ./waltz.ctv || fail "the waltz did not convert"
"$python" - waltz.mid <<'PYTHON' || fail "mido reads the waltz otherwise"
import sys
import mido
track = mido.MidiFile(sys.argv[1]).tracks[0]
now, found = 0, []
for message in track:
    now += message.time
    if message.type in ("time_signature", "key_signature"):
        found.append((now, message.type, vars(message).get("key"), vars(message).get("numerator"),
                      vars(message).get("denominator")))
assert found == [(0, "time_signature", None, 3, 4), (0, "key_signature", "D", None, None)], found
assert sum(1 for m in track if m.type == "note_on") == 8
PYTHON
midicsv waltz.mid | grep -E 'Time_signature|Key_signature' >"$work/signatures"
[ "$(cat "$work/signatures")" == '1, 0, Time_signature, 3, 2, 24, 8
1, 0, Key_signature, 2, "major"' ] || fail "midicsv reads $(cat "$work/signatures")"
"$ctv2mid" -o minor.mid --key Bm waltz || fail "the waltz in B minor did not convert"
"$python" -c 'import mido, sys; k = [m.key for m in mido.MidiFile(sys.argv[1]).tracks[0] if m.type == "key_signature"]; assert k == ["Bm"], k' minor.mid ||
    fail "mido reads another key than B minor"
# A host name longer than a track name may be is cut where a character
# begins: 126 letters and "é" make 128 bytes, of which 126 remain.
long=$(printf 'a%.0s' $(seq 126))é
make_score "$long.ctv" 120 15:4
"$ctv2mid" "./$long.ctv" || fail "the long name did not convert"
"$python" - "$long.mid" "$long" <<'PYTHON' || fail "the long name's track name is not cut at a character"
import sys
import mido
names = [m.name for m in mido.MidiFile(sys.argv[1], charset="utf-8").tracks[0] if m.type == "track_name"]
assert names == [sys.argv[2][:126]], names
PYTHON
echo "PASS: command lines, and a 3/4 melody in D major read back"
