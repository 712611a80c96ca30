#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ctv2xml and mid2ctv take ctv2mid's command line. A table of command lines:
# the arguments, the exit status, stdout and stderr, which files are written
# and their bytes; then outputs that are complete or absent where the user
# may not write. Permission cases run as an unprivileged user (nobody),
# since root may write anywhere.
# usage: formats_command_line.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
ctv2xml=$build/app/ctv2xml
mid2ctv=$build/app/mid2ctv
for program in "$ctv2xml" "$mid2ctv" "$ctv2mid"; do
    [ -x "$program" ] || fail "no $program"
done
command -v setpriv >/dev/null || fail "missing setpriv (Debian package util-linux)"
command -v script >/dev/null || fail "missing script (Debian package bsdutils)"
version=$(sed -n 's/^project(Cantova VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

work=$(mktemp -d /tmp/formats_XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/expected" "$work/scores" "$work/midi"
hint() { printf "%s\nTry '%s --help' for more information.\n" "$1" "${1%%:*}"; }

# The one-note score under several names, a file too short to be one, and
# ctv2mid's MIDI files of the scores, made once.
cd "$work/scores" || exit 1
mkdir sub
for f in SONG.CTV "My Song.ctv" sub/Tune.ctv; do make_score "$f" 120 15:4 || fail "no $f"; done
head -c 10 /dev/zero >BAD.CTV
cp SONG.CTV "$work/expected/score"
(cd "$work/midi" && mkdir sub && cp ../scores/SONG.CTV ../scores/"My Song.ctv" . && cp ../scores/sub/Tune.ctv sub/ &&
    "$ctv2mid" SONG "My Song" sub/Tune && rm -f ./*.ctv ./*.CTV sub/*.ctv && head -c 10 /dev/zero >BAD.MID) ||
    fail "ctv2mid made no MIDI files"

# The MusicXML of each score, titled with its name, with and without 3/4 in D.
xml() { "$ctv2xml" -o - "$@" || fail "ctv2xml -o - $* failed"; }
xml ./SONG.CTV >"$work/expected/xml-SONG"
xml "./My Song.ctv" >"$work/expected/xml-MySong"
xml ./sub/Tune.ctv >"$work/expected/xml-Tune"
xml --time 3/4 --key D ./SONG.CTV >"$work/expected/xml-SONG-3-4-D"
"$python" - "$work/expected" <<'PYTHON' || fail "the MusicXML files are not what they should be"
import sys
import xml.etree.ElementTree as tree
folder = sys.argv[1]
for name, title in (("xml-SONG", "SONG"), ("xml-MySong", "My Song"), ("xml-Tune", "Tune"), ("xml-SONG-3-4-D", "SONG")):
    root = tree.parse(f"{folder}/{name}").getroot()
    assert root.findtext("work/work-title") == title, (name, root.findtext("work/work-title"))
    assert len(root.findall(".//note")) == 1, name
key = tree.parse(f"{folder}/xml-SONG-3-4-D").getroot()
assert key.findtext(".//key/fifths") == "2" and key.findtext(".//time/beats") == "3"
assert tree.parse(f"{folder}/xml-SONG").getroot().find(".//key") is None
PYTHON
"$ctv2xml" --help >"$work/expected/xml-help" || fail "ctv2xml --help failed"
"$mid2ctv" --help >"$work/expected/mid-help" || fail "mid2ctv --help failed"
[ "$(head -1 "$work/expected/xml-help")" = 'Usage: ctv2xml [OPTION]... SCORE...' ] || fail "ctv2xml's help begins '$(head -1 "$work/expected/xml-help")'"
[ "$(head -1 "$work/expected/mid-help")" = 'Usage: mid2ctv [OPTION]... MIDIFILE...' ] || fail "mid2ctv's help begins '$(head -1 "$work/expected/mid-help")'"
for option in -o, --output=FILE --time=N/D --key=KEY --help --version; do
    grep -q -- "$option" "$work/expected/xml-help" || fail "ctv2xml's help says nothing of $option"
done
for option in -o, --output=FILE --track=N --channel=N --help --version; do
    grep -q -- "$option" "$work/expected/mid-help" || fail "mid2ctv's help says nothing of $option"
done

# One help layout and one version line for the five converters.
for program in ctv2mid ctv2xml ctv2wav mid2ctv xml2ctv; do
    "$build/app/$program" --help >"$work/help" || fail "$program --help failed"
    head -1 "$work/help" | grep -qE "^Usage: $program \[OPTION\]\.\.\. [A-Z]+\.\.\.\$" ||
        fail "$program's help begins '$(head -1 "$work/help")'"
    for line in '  -o, --output=FILE  write the .* to FILE, or to standard output for' \
        '  -h, --help         print this help and exit' '      --version      print the version and exit' \
        '^Exit status: 0 when every .*, 1 when any failed, 2 for a$' '^wrong command line\.$'; do
        grep -qE -- "$line" "$work/help" || fail "$program's help has no line '$line'"
    done
    [ "$("$build/app/$program" --vers)" == "$(version_text "$program")" ] || fail "$program --version: wrong text"
done

# Each case starts from the scores (ctv2xml) or the MIDI files (mid2ctv).
fresh() {
    local files=midi
    [ "$1" = ctv2xml ] && files=scores
    rm -rf "$work/run"
    cp -r "$work/$files" "$work/run"
    cd "$work/run" || exit 1
}
run_program() {
    local program=$1
    shift
    "$build/app/$program" "$@" >"$work/out" 2>"$work/err"
}
source "$scripts/command_table.bash"

# ctv2xml: help, version and wrong command lines.
case_ ctv2xml 0 @xml-help "" "" -- --help
case_ ctv2xml 0 @xml-help "" "" -- -h SONG
case_ ctv2xml 0 @xml-help "" "" -- /?
case_ ctv2xml 0 "$(version_text ctv2xml)" "" "" -- --version
case_ ctv2xml 2 "" "$(hint "ctv2xml: no score given")" "" --
case_ ctv2xml 2 "" "$(hint "ctv2xml: unrecognized option '--frobnicate'")" "" -- --frobnicate SONG
case_ ctv2xml 2 "" "$(hint "ctv2xml: option '--key' requires an argument")" "" -- SONG --key
case_ ctv2xml 2 "" "$(hint "ctv2xml: --key: 'SOL' is no key (C, F#, Bb, Am, C#m, ...)")" "" -- --key SOL SONG
case_ ctv2xml 2 "" "$(hint "ctv2xml: --time: '3/64' is no time signature (N/D: 3/4, 6/8, 2/2, ...)")" "" -- --time=3/64 SONG
case_ ctv2xml 2 "" "$(hint "ctv2xml: -o names the output of one score, and 2 are given")" "" -- -o x.xml SONG sub/Tune
# The DOS form: a word the DOS rules find a score for, named as given.
case_ ctv2xml 0 "" "" "SONG.musicxml=xml-SONG" -- SONG
case_ ctv2xml 0 "" "" "SONG.musicxml=xml-SONG" -- song.ctv
case_ ctv2xml 0 "" "" "sub/Tune.musicxml=xml-Tune" -- 'sub\tune'
case_ ctv2xml 1 "" "ctv2xml: gone: File not found" "" -- gone
case_ ctv2xml 1 "" "ctv2xml: nowhere\\x: Path not found" "" -- 'nowhere\x'
case_ ctv2xml 1 "" "ctv2xml: bad: no header record (the file is shorter than 16 bytes)" "" -- bad
# Host paths, named as given.
case_ ctv2xml 0 "" "" "SONG.musicxml=xml-SONG" -- ./SONG.CTV
case_ ctv2xml 0 "" "" "My Song.musicxml=xml-MySong" -- "My Song"
case_ ctv2xml 0 "" "" "sub/Tune.musicxml=xml-Tune" -- sub/Tune
case_ ctv2xml 0 "" "" "sub/Tune.musicxml=xml-Tune" -- "$work/run/sub/Tune.ctv"
case_ ctv2xml 1 "" "ctv2xml: ./gone.ctv: File not found" "" -- ./gone.ctv
# Several scores in turn: each failure with its file, the others written.
case_ ctv2xml 0 "" "" "SONG.musicxml=xml-SONG|My Song.musicxml=xml-MySong|sub/Tune.musicxml=xml-Tune" -- SONG "My Song" sub/Tune
case_ ctv2xml 1 "" "ctv2xml: BAD: no header record (the file is shorter than 16 bytes)
ctv2xml: ./gone.ctv: File not found" "SONG.musicxml=xml-SONG|sub/Tune.musicxml=xml-Tune" -- BAD SONG ./gone.ctv sub/Tune
# -o: a file, or standard output; never the score itself.
case_ ctv2xml 0 "" "" "out.xml=xml-SONG" -- -o out.xml SONG
case_ ctv2xml 0 "" "" "sub/x.xml=xml-MySong" -- --output=sub/x.xml "My Song"
case_ ctv2xml 0 @xml-SONG "" "" -- -o - SONG
case_ ctv2xml 1 "" "ctv2xml: SONG: the output SONG.CTV would replace the score itself" "" -- -o SONG.CTV SONG
# ctv2mid's time and key signatures.
case_ ctv2xml 0 @xml-SONG-3-4-D "" "" -- -o - --time 3/4 --key D SONG
case_ ctv2xml 0 "" "" "SONG.musicxml=xml-SONG-3-4-D" -- --time=3/4 --key=D SONG

# mid2ctv: help, version and wrong command lines.
case_ mid2ctv 0 @mid-help "" "" -- --help
case_ mid2ctv 0 @mid-help "" "" -- SONG --help
case_ mid2ctv 0 @mid-help "" "" -- /?
case_ mid2ctv 0 "$(version_text mid2ctv)" "" "" -- --version
case_ mid2ctv 2 "" "$(hint "mid2ctv: no MIDI file given")" "" --
case_ mid2ctv 2 "" "$(hint "mid2ctv: invalid option -- 'x'")" "" -- -x SONG
case_ mid2ctv 2 "" "$(hint "mid2ctv: --channel: '17' is no number 1..16")" "" -- --channel 17 SONG
case_ mid2ctv 2 "" "$(hint "mid2ctv: a blank name is no MIDI file")" "" -- SONG ""
case_ mid2ctv 2 "" "$(hint "mid2ctv: -o names the output of one MIDI file, and 2 are given")" "" -- -o x.ctv SONG sub/Tune
# The DOS form reads NAME.MID and writes NAME.CTV beside it.
case_ mid2ctv 0 "" "" "SONG.CTV=score" -- SONG
case_ mid2ctv 0 "" "" "SONG.CTV=score" -- song.mid
case_ mid2ctv 0 "" "" "sub/Tune.ctv=score" -- 'sub\tune'
case_ mid2ctv 1 "" "mid2ctv: gone: File not found" "" -- gone
case_ mid2ctv 1 "" "mid2ctv: BAD: not a Standard MIDI File (it does not begin with an MThd chunk)" "" -- BAD
case_ mid2ctv 1 "" "mid2ctv: SONG: there is no track 2; the file has 1" "" -- --track 2 SONG
# Host paths.
case_ mid2ctv 0 "" "" "SONG.CTV=score" -- ./SONG.MID
case_ mid2ctv 0 "" "" "My Song.ctv=score" -- "My Song"
case_ mid2ctv 0 "" "" "sub/Tune.ctv=score" -- "$work/run/sub/Tune"
case_ mid2ctv 1 "" "mid2ctv: ./gone: File not found" "" -- ./gone
# Several files in turn.
case_ mid2ctv 0 "" "" "SONG.CTV=score|My Song.ctv=score|sub/Tune.ctv=score" -- SONG "My Song.mid" sub/Tune.mid
case_ mid2ctv 1 "" "mid2ctv: BAD: not a Standard MIDI File (it does not begin with an MThd chunk)
mid2ctv: gone: File not found" "SONG.CTV=score|sub/Tune.ctv=score" -- SONG BAD gone sub/Tune
# -o: a file, or standard output; never the MIDI file itself.
case_ mid2ctv 0 "" "" "out.ctv=score" -- -o out.ctv SONG
case_ mid2ctv 0 "" "" "sub/x.ctv=score" -- --output sub/x.ctv --channel=1 "My Song"
case_ mid2ctv 0 @score "" "" -- -o - SONG
case_ mid2ctv 1 "" "mid2ctv: SONG: the output SONG.MID would replace the MIDI file itself" "" -- -o SONG.MID SONG
echo "$cases command lines as expected"

# A score's bytes are never poured onto a terminal; MusicXML is text.
fresh mid2ctv
script -qec "$mid2ctv -o - SONG" /dev/null >"$work/tty" </dev/null
status=$?
[ "$status" = 1 ] || fail "mid2ctv -o - on a terminal: status $status"
[ "$(tr -d '\r' <"$work/tty")" = "mid2ctv: standard output: a terminal: binary output is not written to one (redirect it, or name a file with -o)" ] ||
    fail "mid2ctv -o - on a terminal printed '$(cat -v "$work/tty")'"
fresh ctv2xml
script -qec "$ctv2xml -o - SONG" /dev/null >"$work/tty" </dev/null || fail "ctv2xml -o - on a terminal failed"
grep -q "<work-title>SONG</work-title>" "$work/tty" || fail "ctv2xml -o - on a terminal printed no MusicXML"

# A read-only output is refused even for root, and stays as it was.
fresh mid2ctv
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
expect() {
    local want=$1 status=0
    shift
    "$@" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" == "$want" ] || fail "$* exited $status, not $want: $(cat "$work/err")"
}
echo old >KEEP.CTV
chmod 444 KEEP.CTV
expect 1 "$mid2ctv" -o KEEP.CTV SONG.MID
[ "$(cat "$work/err")" == "mid2ctv: KEEP.CTV: Permission denied" ] || fail "mid2ctv on a read-only file: $(cat "$work/err")"
[ "$(cat KEEP.CTV)" == old ] || fail "a read-only score was changed"

# As nobody: a directory it cannot write, and a score it cannot read.
chmod 755 "$work/run"
mkdir locked
cp "$work/scores/SONG.CTV" SONG.MID locked/
chmod 755 locked
chmod 644 locked/*
expect 1 as_nobody "$ctv2xml" locked/SONG.CTV
[ "$(cat "$work/err")" == "ctv2xml: locked/SONG.musicxml: Permission denied" ] || fail "ctv2xml as nobody: $(cat "$work/err")"
expect 1 as_nobody "$ctv2xml" 'locked\song'
[ "$(cat "$work/err")" == 'ctv2xml: LOCKED\SONG.musicxml: Permission denied' ] || fail "ctv2xml as nobody, DOS form: $(cat "$work/err")"
expect 1 as_nobody "$mid2ctv" -o locked/NEW.CTV locked/SONG.MID
[ "$(cat "$work/err")" == "mid2ctv: locked/NEW.CTV: Permission denied" ] || fail "mid2ctv as nobody: $(cat "$work/err")"
[ "$(ls -A locked | tr '\n' ' ')" == "SONG.CTV SONG.MID " ] || fail "something was left in locked/: $(ls -A locked)"
chmod 600 locked/SONG.CTV
mkdir open && chmod 777 open
expect 1 as_nobody "$ctv2xml" -o open/x.musicxml locked/SONG.CTV
[ "$(cat "$work/err")" == "ctv2xml: locked/SONG.CTV: Permission denied" ] || fail "an unreadable score: $(cat "$work/err")"
[ -z "$(ls -A open)" ] || fail "an unreadable score left a file: $(ls -A open)"
# Where nobody may write, the output belongs to nobody and is complete.
expect 0 as_nobody "$mid2ctv" -o open/mine.ctv locked/SONG.MID
[ "$(stat -c %U open/mine.ctv)" == nobody ] || fail "open/mine.ctv is not nobody's"
cmp -s open/mine.ctv "$work/expected/score" || fail "nobody's open/mine.ctv is not the score"
[ "$(ls -A open)" == mine.ctv ] || fail "a temporary file was left in open/: $(ls -A open)"
echo "PASS: ctv2xml and mid2ctv: command lines, statuses, messages and files as documented"
