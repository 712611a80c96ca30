#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install of an existing build puts the desktop entry, the score file
# type and the icon where a desktop looks for them: the entry validates and
# names the installed editor, its icon and the type; xdg-mime, run offline as
# a plain desktop would, gives the type for score files whatever the case of
# their extension and for no other file, and names Cantova as the program for
# it; every icon picture has its size; the SVG is well-formed and shows the
# same picture as the largest PNG. A staged install (DESTDIR) carries no
# generated caches; update-mime-database on it makes the type known.
# usage: install_desktop.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$build/cmake_install.cmake" ] || fail "$build is not a configured build directory"
for tool in desktop-file-validate update-mime-database update-desktop-database xdg-mime mimetype rsvg-convert python3 appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
check=$source/tests/scripts/desktop_icon_check.py
type=application/x-cantova-score
sizes=(16 22 24 32 48 64 128 256)

prefix=$(mktemp -d /tmp/desktop_XXXXXX)
stage=$(mktemp -d /tmp/desktop_stage_XXXXXX)
work=$(mktemp -d /tmp/desktop_run_XXXXXX)
trap 'rm -rf "$prefix" "$stage" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
bindir=$(cache CMAKE_INSTALL_BINDIR)
datadir=$(cache CMAKE_INSTALL_DATADIR)
data=$prefix/${datadir:-share}

# The menu entry: valid without a single warning or hint, and every name in
# it leads to something installed.
entry=$data/applications/org.cantova.cantova.desktop
[ -f "$entry" ] || fail "no applications/org.cantova.cantova.desktop under the prefix"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry: $report"
[ -z "$report" ] || fail "desktop-file-validate warns about the entry: $report"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Type)" = Application ] || fail "the entry is not an application: Type=$(key Type)"
[ "$(key Terminal)" = false ] || fail "the entry opens a terminal: Terminal=$(key Terminal)"
read -r program argument rest <<<"$(key Exec)"
[ "$program" = cantova ] && [ "$argument" = %f ] && [ -z "$rest" ] ||
    fail "Exec=$(key Exec) does not start cantova with the one file it is given"
if [ -f "$source/app/cantova_main.cpp" ]; then
    [ -x "$prefix/${bindir:-bin}/cantova" ] || fail "the entry starts cantova, which is not installed"
fi
[ "$(key MimeType)" = "$type;" ] || fail "the entry opens MimeType=$(key MimeType), not $type"
[ "$(key Icon)" = cantova ] || fail "the entry's icon is $(key Icon), not cantova"

# The type's definition: well-formed, defining the type the entry opens.
definition=$data/mime/packages/cantova.xml
[ -f "$definition" ] || fail "no mime/packages/cantova.xml under the prefix"
python3 - "$definition" "$type" <<'EOF' || fail "mime/packages/cantova.xml does not define $type"
import sys
import xml.etree.ElementTree as ElementTree
namespace = "{http://www.freedesktop.org/standards/shared-mime-info}"
root = ElementTree.parse(sys.argv[1]).getroot()
types = [t.get("type") for t in root.iter(namespace + "mime-type")]
sys.exit(0 if root.tag == namespace + "mime-info" and types == [sys.argv[2]] else 1)
EOF

# xdg-mime as a plain desktop runs it: no display, no desktop session, an
# empty home, the prefix ahead of the system's data.
query() {
    local data_dirs=$1
    shift
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CURRENT_DESKTOP=X-Generic XDG_DATA_DIRS="$data_dirs:/usr/share" \
        xdg-mime query "$@" 2>&1
}
mkdir -p "$work/home" "$work/scores"
for name in SONG.CTV song.ctv Song.Ctv; do
    cp "$source/examples/FRAMARTI.CTV" "$work/scores/$name"
done
cp "$source/examples/FRAMARTI.CTV" "$work/scores/SONG.CTV.bak"
cp "$source/examples/FRAMARTI.CTV" "$work/scores/SONG"
echo "plain text" >"$work/scores/notes.txt"
# The installed entry is all it takes: the install brought the caches of
# this prefix up to date.
for name in SONG.CTV song.ctv Song.Ctv; do
    got=$(query "$data" filetype "$work/scores/$name")
    [ "$got" = "$type" ] || fail "xdg-mime gives '$got' for $name, not $type"
done
# Without the extension the same bytes are no score: the type goes by name.
for name in SONG SONG.CTV.bak notes.txt; do
    got=$(query "$data" filetype "$work/scores/$name")
    [ -n "$got" ] && [ "$got" != "$type" ] || fail "xdg-mime gives '$got' for $name"
done
got=$(query "$data" default "$type")
[ "$got" = org.cantova.cantova.desktop ] || fail "xdg-mime names '$got' as the program for $type, not org.cantova.cantova.desktop"

# The software centre's entry: AppStream metainfo that validates without a
# word, whose id is the desktop entry's name and which launches it; the
# entry's StartupWMClass is the class the window gives itself (WM_CLASS,
# which window_desktop.sh reads off the real window: "cantova").
metainfo=$data/metainfo/org.cantova.cantova.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo/org.cantova.cantova.metainfo.xml under the prefix"
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli rejects the metainfo: $report"
grep -qE "^(I|W|E|P):" <<<"$report" && fail "appstreamcli has remarks on the metainfo: $report"
grep -q "<id>org.cantova.cantova</id>" "$metainfo" || fail "the metainfo's id is not the desktop entry's name"
grep -q '<launchable type="desktop-id">org.cantova.cantova.desktop</launchable>' "$metainfo" ||
    fail "the metainfo launches no org.cantova.cantova.desktop"
grep -q '<description>' "$metainfo" && grep -q '<p xml:lang="it">' "$metainfo" || fail "no Italian description"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no content rating"
grep -q '<release version="1.0"' "$metainfo" || fail "no release"
grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot"
[ "$(key StartupWMClass)" = cantova ] || fail "StartupWMClass is '$(key StartupWMClass)', not the window's class cantova"

# Documentation under the package's name, with the README and the changelog.
docdir=$prefix/$(cache CMAKE_INSTALL_DOCDIR)
[ "$(cache CMAKE_INSTALL_DOCDIR)" = share/doc/cantova ] || fail "the documentation goes to $(cache CMAKE_INSTALL_DOCDIR)"
for doc in README.md CHANGELOG examples/README.md; do
    [ -f "$docdir/$doc" ] || fail "no $doc in $docdir"
done

# bash completion under each program's name: options, and the files of the
# kind each program reads.
completions=$data/bash-completion/completions
for program in cantova ctv2mid ctv2xml ctv2wav mid2ctv xml2ctv; do
    [ -e "$completions/$program" ] || fail "no bash completion for $program"
    if [ "$program" != cantova ]; then
        [ "$(readlink "$completions/$program")" = cantova ] || fail "$completions/$program is no relative link to cantova"
    fi
done
mkdir -p "$work/complete/dir"
touch "$work/complete/"{a.ctv,b.CTV,c.mid,d.MIDI,e.txt,f.xml,g.mxl,h.musicxml}
# complete PROGRAM WORD: what bash completes WORD to after PROGRAM, sorted.
complete_words() {
    (cd "$work/complete" && bash --norc --noprofile -c '
        source "$1"
        COMP_WORDS=("$2" "$3"); COMP_CWORD=1
        _cantova_complete
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$completions/$1" "$1" "$2")
}
for c in "cantova::a.ctv b.CTV dir " "ctv2mid::a.ctv b.CTV dir " "ctv2wav::a.ctv b.CTV dir " \
    "mid2ctv::c.mid d.MIDI dir " "xml2ctv::dir f.xml g.mxl h.musicxml " "ctv2xml:--pi:--pickup " \
    "xml2ctv:--vo:--voice " "ctv2xml:--ou:--output " "mid2ctv:--f:--force " "cantova:--no:--no-mouse " \
    "ctv2wav:--fo:--format "; do
    program=${c%%:*} rest=${c#*:} word=${rest%%:*} want=${rest#*:}
    got=$(complete_words "$program" "$word")
    [ "$got" = "$want" ] || fail "bash completes '$program $word' to '$got', not '$want'"
done

# A staged install for a package: files only, the caches are the package's.
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/stage.log" 2>&1 ||
    fail "cmake --install with DESTDIR failed: $(cat "$work/stage.log")"
staged=$stage/usr/${datadir:-share}
generated=$(cd "$stage" && find . -name mime.cache -o -name mimeinfo.cache -o -name globs2 | sort)
[ -z "$generated" ] || fail "the staged install carries generated caches: $generated"
got=$(query "$staged" filetype "$work/scores/SONG.CTV")
[ "$got" != "$type" ] || fail "the type is known before update-mime-database ran on the staged prefix"
update-mime-database "$staged/mime" >"$work/update.log" 2>&1 || fail "update-mime-database failed: $(cat "$work/update.log")"
got=$(query "$staged" filetype "$work/scores/SONG.CTV")
[ "$got" = "$type" ] || fail "after update-mime-database, xdg-mime gives '$got' for SONG.CTV, not $type"

# The icon: a picture of its own size in every folder of the theme, and the
# scalable one, which draws the largest picture again.
icons=$data/icons/hicolor
theme=/usr/share/icons/hicolor/index.theme
[ -f "$theme" ] || fail "no $theme (scripts/setup.sh installs hicolor-icon-theme)"
for size in "${sizes[@]}"; do
    picture=$icons/${size}x${size}/apps/cantova.png
    [ -f "$picture" ] || fail "no icons/hicolor/${size}x${size}/apps/cantova.png under the prefix"
    python3 "$check" png "$size" "$picture" || exit 1
    # The theme knows the folder, so a desktop looks in it.
    grep -q "^\[${size}x${size}/apps\]" "$theme" || fail "${size}x${size}/apps is not a folder of the hicolor theme"
done
svg=$icons/scalable/apps/cantova.svg
[ -f "$svg" ] || fail "no icons/hicolor/scalable/apps/cantova.svg under the prefix"
python3 "$check" svg "$svg" || exit 1
rsvg-convert -w 256 -h 256 "$svg" -o "$work/drawn.png" 2>"$work/rsvg.err" ||
    fail "rsvg-convert cannot draw the SVG: $(cat "$work/rsvg.err")"
python3 "$check" same "$work/drawn.png" "$icons/256x256/apps/cantova.png" || exit 1

echo "desktop pass: $(cd "$data" && find applications mime/packages icons -type f | sort | tr '\n' ' ')"
