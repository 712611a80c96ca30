#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# mid2ctv on MIDI files of played and generated music (triplets, swing,
# grace notes, humanised timing; tests/import/music): every note of the
# score within a sixty-fourth of where the file plays it, and only grace
# notes left out.
# usage: import_onsets.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$(cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
mid2ctv=$build/app/mid2ctv
[ -x "$mid2ctv" ] || fail "no mid2ctv at $mid2ctv"
"$python" -c "import mido" 2>/dev/null || fail "python3-mido is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for midi in "$source"/tests/import/music/*.mid; do
    name=$(basename "$midi" .mid)
    "$mid2ctv" -o "$work/$name.ctv" "$midi" 2>"$work/err" || fail "mid2ctv $name.mid: $(cat "$work/err")"
    "$python" "$scripts/import_onsets.py" "$midi" "$work/$name.ctv" --check || fail "$name.mid: onsets off the music"
done
# Regenerating the humanised file gives the one checked in.
(cd "$work" && "$python" "$source/tests/import/music/make_humanised.py") || fail "make_humanised.py failed"
cmp -s "$work/humanised.mid" "$source/tests/import/music/humanised.mid" ||
    fail "make_humanised.py no longer writes the humanised.mid checked in"
echo "import_onsets: ok"
