#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence: LICENSE holds the text of the GNU GPL version 3, every source
# file says GPL-3.0-or-later in an SPDX line, and each program's --version
# names the copyright holders and the licence.
# usage: licence.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$source" || fail "no source directory $source"

head -3 LICENSE | tr -s ' ' | grep -qx ' *GNU GENERAL PUBLIC LICENSE' || fail "LICENSE is not the GNU GPL"
grep -q '^ *Version 3, 29 June 2007$' LICENSE || fail "LICENSE is not version 3 of the GPL"
grep -q 'END OF TERMS AND CONDITIONS' LICENSE || fail "LICENSE is not the whole text"

# Source files: code, scripts, build files, pages, manual pages, desktop data.
missing=()
while IFS= read -r file; do
    [ -f "$file" ] || continue
    head -c 400 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || missing+=("$file")
done < <(git ls-files -- '*.cpp' '*.h' '*.c' '*.mjs' '*.js' '*.css' '*.sh' '*.bash' '*.py' '*.html' '*.xml' \
    '*.desktop' '*.1' '*CMakeLists.txt' '.ci/run' 2>/dev/null)
((${#missing[@]} == 0)) || fail "no SPDX licence line in ${missing[*]}"

for program in cantova ctv2mid ctv2xml ctv2wav mid2ctv xml2ctv; do
    text=$("$build/app/$program" --version) || fail "$program --version failed"
    grep -qx "Copyright The Cantova developers." <<<"$text" || fail "$program --version names no copyright holder"
    grep -q "^License GPL-3.0-or-later: GNU GPL version 3 or later" <<<"$text" || fail "$program --version names no licence"
done
echo "PASS: GPL-3.0-or-later in LICENSE, in every source file and in each program's --version"
