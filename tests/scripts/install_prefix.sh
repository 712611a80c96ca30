#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install of an existing build: both programs and both manual pages
# land under the prefix, the installed converter runs, and each page renders
# without warnings.
# usage: install_prefix.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$build/cmake_install.cmake" ] || fail "$build is not a configured build directory"

prefix=$(mktemp -d /tmp/install_XXXXXX)
work=$(mktemp -d /tmp/install_run_XXXXXX)
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"

# Where GNUInstallDirs put things depends on the cache; find them instead.
bindir=$(sed -n 's/^CMAKE_INSTALL_BINDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
bindir=${bindir:-bin}
installed() { find "$prefix" -type f -path "*/$1" | head -1; }

[ -x "$prefix/$bindir/ctv2mid" ] || fail "no executable $bindir/ctv2mid under the prefix"
# The editor is left out of a build only when its sources are absent.
if [ -f "$source/app/cantova_main.cpp" ]; then
    [ -x "$prefix/$bindir/cantova" ] || fail "no executable $bindir/cantova under the prefix"
fi
for page in cantova ctv2mid; do
    file=$(installed "man/man1/$page.1")
    [ -n "$file" ] || fail "no man/man1/$page.1 under the prefix"
    cmp -s "$file" "$source/man/$page.1" || fail "the installed $page.1 differs from man/$page.1"
done
for score in "$source"/examples/*.CTV; do
    file=$(installed "doc/*/examples/$(basename "$score")")
    [ -n "$file" ] && cmp -s "$file" "$score" || fail "examples/$(basename "$score") is not installed with the documentation"
done

# The installed converter is a working program, not a stale copy.
cp "$source/examples/FRAMARTI.CTV" "$work/"
(cd "$work" && "$prefix/$bindir/ctv2mid" framarti) || fail "the installed ctv2mid cannot convert FRAMARTI.CTV"
[ -s "$work/FRAMARTI.MID" ] || fail "the installed ctv2mid wrote no FRAMARTI.MID"
# Read whole first: grep -q would leave early, and the pipe's SIGPIPE fail.
usage=$("$prefix/$bindir/ctv2mid" '/?') && grep -q "^Uso: CTV2MID NomeFile" <<<"$usage" ||
    fail "the installed ctv2mid gives no usage text"

# Render each page with all warnings on; any diagnostic is a fault of the page.
if command -v groff >/dev/null; then
    for page in cantova ctv2mid; do
        file=$(installed "man/man1/$page.1")
        warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$file" 2>&1)
        [ -z "$warnings" ] || fail "groff warns about $page.1: $warnings"
        text=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$file" 2>/dev/null)
        grep -q "^NAME" <<<"$text" && grep -q "^SYNOPSIS" <<<"$text" || fail "$page.1 renders without NAME and SYNOPSIS"
        grep -qi "$page" <<<"$text" || fail "$page.1 does not name $page"
    done
    if command -v man >/dev/null; then
        for page in cantova ctv2mid; do
            MANWIDTH=80 man --warnings -l "$(installed "man/man1/$page.1")" >/dev/null 2>"$work/man.err" ||
                fail "man -l cannot show $page.1: $(cat "$work/man.err")"
            [ -s "$work/man.err" ] && fail "man -l warns about $page.1: $(cat "$work/man.err")"
        done
    fi
else
    echo "groff not found: the pages were not rendered"
fi
# The MusicXML writer, the MIDI importer and the sound file writer, with
# their pages.
for program in ctv2xml mid2ctv xml2ctv ctv2wav; do
    [ -x "$prefix/$bindir/$program" ] || fail "no executable $bindir/$program under the prefix"
    "$prefix/$bindir/$program" --version | grep -q "^$program (Cantova) " || fail "the installed $program gives no version"
    file=$(installed "man/man1/$program.1")
    [ -n "$file" ] && cmp -s "$file" "$source/man/$program.1" || fail "man/$program.1 is not installed as it is"
    if command -v groff >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$file" 2>&1)
        [ -z "$warnings" ] || fail "groff warns about $program.1: $warnings"
    fi
done
(cd "$work" && "$prefix/$bindir/ctv2xml" FRAMARTI.CTV && "$prefix/$bindir/mid2ctv" -o BACK.CTV FRAMARTI.MID) ||
    fail "the installed ctv2xml or mid2ctv cannot convert FRAMARTI"
[ -s "$work/FRAMARTI.musicxml" ] && [ -s "$work/BACK.CTV" ] || fail "the installed ctv2xml or mid2ctv wrote nothing"
(cd "$work" && "$prefix/$bindir/ctv2wav" FRAMARTI.CTV) || fail "the installed ctv2wav cannot convert FRAMARTI"
# 34 quarter notes at tempo 120: 16 seconds at 48 kHz, 2 bytes a sample.
[ "$(stat -c %s "$work/FRAMARTI.wav")" -eq $((44 + 16 * 48000 * 2)) ] || fail "the installed ctv2wav wrote no 16-second FRAMARTI.wav"
echo "install pass: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
