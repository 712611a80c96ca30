#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The arrows of the layout: program code -> tiny PC <- hosts. The programs'
# folders never include a host's header (nor SDL's), the tiny PC knows no
# host and no program, and a host knows the tiny PC only.
# usage: layout_arrows.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source_dir=${2:?usage: layout_arrows.sh BUILD_DIR SOURCE_DIR}
cd "$source_dir/src"
status=0
complain() {
    echo "FAIL: $1" >&2
    status=1
}

programs=(core ui view edit play files convert cli musicxml import hostio wav)
for folder in "${programs[@]}"; do
    [ -d "$folder" ] || complain "no program folder src/$folder"
done
[ -d host ] || complain "no src/host"

# One line per include: file, then the header named.
includes() {
    grep -rHo '^#include [<"][^>"]*[>"]' "$@" | sed 's/:#include [<"]\(.*\)[>"]$/ \1/'
}

while read -r file header; do
    case "$header" in
        host/* | SDL* | emscripten*) complain "$file includes $header: a program knows no host" ;;
    esac
done < <(includes "${programs[@]}")

while read -r file header; do
    case "$header" in
        host/* | SDL* | emscripten* | png.h) complain "$file includes $header: the tiny PC knows no host" ;;
        core/* | ui/* | view/* | edit/* | play/* | files/* | convert/* | musicxml/* | import/* | hostio/* | wav/*) complain "$file includes $header: the tiny PC knows no program" ;;
    esac
done < <(includes platform)

for host in host/*/; do
    name=$(basename "$host")
    while read -r file header; do
        case "$header" in
            core/* | ui/* | view/* | edit/* | play/* | files/* | convert/* | musicxml/* | import/* | hostio/* | wav/*)
                complain "$file includes $header: a host knows the tiny PC only" ;;
            host/*)
                [[ "$header" == host/$name/* ]] || complain "$file includes $header: one host knows no other" ;;
        esac
    done < <(includes "$host")
done

# SDL stays inside its own host.
while read -r file header; do
    [[ "$file" == host/sdl/* ]] || complain "$file includes $header: SDL belongs to the window host"
done < <(includes -- * | grep ' SDL' || true)

# Input answers the close request through a handler the program installs,
# so nothing input includes leads back to the close question (which saves
# through the dialogs that read input).
unit_edges() {
    includes -- * | while read -r file header; do
        [ -f "$header" ] || continue
        from=${file%.*} to=${header%.*}
        [ "$from" = "$to" ] || echo "$from $to"
    done
}
if unit_edges | awk -v start=ui/input -v goal=core/close_question '
    { next_of[$1] = next_of[$1] " " $2 }
    END {
        queue[1] = start; seen[start] = 1; n = 1
        for (i = 1; i <= n; ++i) {
            split(next_of[queue[i]], outs, " ")
            for (k in outs) if (!(outs[k] in seen)) { seen[outs[k]] = 1; queue[++n] = outs[k] }
        }
        exit !(goal in seen)
    }'; then
    complain "ui/input reaches core/close_question through its includes: the circle is back"
fi

((status == 0)) && echo "every include points the way of the layout"
exit "$status"
