# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the converter's script tests: sourced after setting build and
# source. Gives $ctv2mid, $python (the system one, which has mido), $scripts,
# fail MESSAGE, need_tools TOOL... and make_score ARGS (writes a score file).
ctv2mid=$build/app/ctv2mid
python=/usr/bin/python3
scripts=$source/tests/scripts

fail() { echo "FAIL: $*" >&2; exit 1; }
need_tools() {
    for tool in "$@" "$python"; do
        command -v "$tool" >/dev/null || fail "missing tool $tool (Debian packages midicsv, timidity, python3-mido)"
    done
    "$python" -c 'import mido' 2>/dev/null || fail "missing python3-mido"
    [ -x "$ctv2mid" ] || fail "no ctv2mid at $ctv2mid"
}
make_score() { "$python" "$scripts/convert_make_score.py" "$@"; }

# What PROG --version prints: its name and version, the copyright and the
# licence.
version_text() {
    printf '%s\n' "$1 (Cantova) $(sed -n 's/^project(Cantova VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" "Copyright The Cantova developers." \
        "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>." \
        "This is free software: you are free to change and redistribute it." \
        "There is NO WARRANTY, to the extent permitted by law."
}
