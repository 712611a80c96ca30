#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The committed example scores: each is exactly what its source gives, and
# ctv2mid turns it into the notes the source lists, in order and in time.
# The expected MIDI keys and lengths are worked out here from the source text
# with standard MIDI numbering (middle C, DO4, is key 60), not by the tool.
# usage: examples_scores.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
maker=$build/examples/make_example_scores
ctv2mid=$build/app/ctv2mid
examples=$source/examples

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v midicsv >/dev/null || fail "missing tool midicsv (Debian package midicsv)"
[ -x "$maker" ] || fail "no make_example_scores at $maker"
[ -x "$ctv2mid" ] || fail "no ctv2mid at $ctv2mid"

# No dot in the directory's path: the converter cuts its argument at the first ".".
work=$(mktemp -d /tmp/examples_XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/made" "$work/convert"

shopt -s nullglob
sources=("$examples"/*.melody)
[ ${#sources[@]} -ge 3 ] || fail "expected at least 3 example sources, found ${#sources[@]}"

# expected SOURCE: "tempo T", then one "key K" per note and "end TICKS", the
# sum of all lengths at 192 ticks a quarter.
expected() {
    awk '
    BEGIN {
        split("DO RE MI FA SOL LA SI", names, " ")
        split("0 2 4 5 7 9 11", semis, " ")
        ticks = 0
    }
    {
        sub(/(^|[ \t])#.*/, "")
        for (i = 1; i <= NF; i++) {
            word = $i
            if (word == "clef") { i++; continue }
            if (word == "tempo") { print "tempo", $(i + 1); i++; continue }
            if (word == "|") continue
            n = split(word, part, ":")
            if (n != 2) { print "bad", word; continue }
            value = substr(part[2], 1, 1) + 0
            dots = length(part[2]) - 1
            len = 1536 / 2 ^ (value - 1)
            len = (dots == 1) ? len * 1.5 : (dots == 2) ? len * 1.75 : len
            ticks += len
            if (part[1] == "P") continue
            pitch = part[1]
            degree = -1
            for (d = 1; d <= 7; d++)
                if (index(pitch, names[d]) == 1) { degree = d; break }
            if (degree < 0) { print "bad", word; continue }
            rest = substr(pitch, length(names[degree]) + 1)
            shift = 0
            if (rest ~ /^bb/) { shift = -2; rest = substr(rest, 3) }
            else if (rest ~ /^b/) { shift = -1; rest = substr(rest, 2) }
            else if (rest ~ /^#/) { shift = 1; rest = substr(rest, 2) }
            else if (rest ~ /^n/) { rest = substr(rest, 2) }
            print "key", 12 * (rest + 1) + semis[degree] + shift
        }
    }
    END { print "end", ticks }' "$1"
}

# converted MIDI: the same lines as read back by midicsv, with the tempo in
# beats a minute; Note_on_c lines must be channel 0, velocity 64.
converted() {
    midicsv "$1" | awk -F', *' '
        $3 == "Tempo" { print "tempo", int(60000000 / $4 + 0.5) }
        $3 == "Note_on_c" { if ($4 != 0 || $6 != 64) print "bad", $0; print "key", $5 }
        $3 == "End_track" { print "end", $2 }'
}

for melody in "${sources[@]}"; do
    stem=$(basename "$melody" .melody)
    name=${stem^^}
    committed=$examples/$name.CTV
    [ -f "$committed" ] || fail "$stem.melody has no committed $name.CTV"

    "$maker" "$work/made" "$melody" || fail "make_example_scores refused $stem.melody"
    cmp -s "$work/made/$name.CTV" "$committed" ||
        fail "$name.CTV differs from what $stem.melody gives (rebuild with the example_scores target)"

    cp "$committed" "$work/convert/"
    (cd "$work/convert" && "$ctv2mid" "$name" >out 2>err) || fail "ctv2mid $name: $(cat "$work/convert/err")"
    [ -s "$work/convert/$name.MID" ] || fail "ctv2mid $name wrote no $name.MID"

    want=$(expected "$melody")
    got=$(converted "$work/convert/$name.MID") || fail "midicsv cannot read $name.MID"
    grep -q '^bad' <<<"$want" && fail "$stem.melody: the test cannot read $(grep '^bad' <<<"$want")"
    grep -q '^bad' <<<"$got" && fail "$name.MID: $(grep '^bad' <<<"$got")"
    notes=$(grep -c '^key' <<<"$want")
    [ "$notes" -gt 0 ] || fail "$stem.melody has no notes"
    on=$(grep -c '^key' <<<"$got")
    [ "$on" == "$notes" ] || fail "$name.MID has $on Note on events, $stem.melody $notes notes"
    if [ "$got" != "$want" ]; then
        diff <(echo "$want") <(echo "$got") | head -10 >&2
        fail "$name.MID does not play $stem.melody (tempo, keys or length)"
    fi
    echo "$name: $notes notes, $(grep '^end' <<<"$got" | cut -d' ' -f2) ticks"
done

# Every committed score has its source.
for score in "$examples"/*.CTV; do
    stem=$(basename "$score" .CTV)
    [ -f "$examples/${stem,,}.melody" ] || fail "$stem.CTV has no source ${stem,,}.melody"
done
echo "example scores pass"
