#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark against one build and prints one table of their
# figures: figure, value, anchor, goal, ok.
#   bash bench/run_all.sh BUILD_DIR
#
# A benchmark is a script here (NAME.sh, run with bash) or a program built
# in BUILD_DIR/bench; it gets the absolute build directory as its argument.
# Each figure it measures is one line on stdout:
#   FIGURE<TAB>name<TAB>value<TAB>anchor<TAB>goal<TAB>pass|fail
# where value is a ratio or a count against the anchor measured in the same
# run; any other line is its own notes. A benchmark whose program did not
# start or failed exits non-zero and prints no figure.
#
# Exits non-zero when a benchmark did not run to its end, printed no figure
# or a malformed one, or missed a goal, and says which.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ $# -ne 1 ]; then
    echo "usage: bench/run_all.sh BUILD_DIR" >&2
    exit 2
fi
build=$(realpath -e "$1" 2>/dev/null) || {
    echo "run_all: no build directory $1" >&2
    exit 2
}

# In the order they run. (window_audio_probe and window_headless_frame are
# tools of the window tests, not benchmarks.)
benchmarks=(
    convert_speed.sh
    convert_growth_bench
    page_redraw_bench
    undo_redo_bench
    recovery_key_bench
    # The other converters against MuseScore doing the same job.
    xml_speed.sh
    import_speed.sh
    wav_speed.sh
    wav_memory.sh
    # The editor's window: memory, start-up, answers to keys, idle CPU.
    window_memory.sh
    window_start.sh
    window_latency.sh
    window_idle_cpu.sh
    window_tone_onset.sh
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=$work/rows
: >"$rows"
broken=()
missed=()

for bench in "${benchmarks[@]}"; do
    echo "== $bench"
    out=$work/$bench.out
    : >"$out"
    status=0
    if [[ $bench == *.sh ]]; then
        bash "$here/$bench" "$build" >"$out" || status=$?
    elif [ -x "$build/bench/$bench" ]; then
        "$build/bench/$bench" "$build" >"$out" || status=$?
    else
        echo "$bench is not built in $build/bench" >&2
        status=127
    fi
    grep -v $'^FIGURE\t' "$out" | sed 's/^/   /'
    if ((status != 0)); then
        broken+=("$bench (did not run to its end: status $status)")
        printf '%s\t-\t-\t-\tdid not run\n' "$bench" >>"$rows"
        continue
    fi
    figures=0
    while IFS=$'\t' read -r tag name value anchor goal ok extra; do
        [ "$tag" = FIGURE ] || continue
        if [ -z "$goal" ] || [ -n "${extra:-}" ] || { [ "$ok" != pass ] && [ "$ok" != fail ]; }; then
            broken+=("$bench (a malformed figure line)")
            continue
        fi
        figures=$((figures + 1))
        printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$value" "$anchor" "$goal" "$ok" >>"$rows"
        [ "$ok" = pass ] || missed+=("$name ($bench)")
    done <"$out"
    if ((figures == 0)); then
        broken+=("$bench (printed no figure)")
        printf '%s\t-\t-\t-\tno figure\n' "$bench" >>"$rows"
    fi
done

echo
{
    printf 'figure\tvalue\tanchor\tgoal\tok\n'
    cat "$rows"
} | awk -F '\t' '
    {
        for (i = 1; i <= 5; ++i) {
            cell[NR, i] = $i
            if (length($i) > width[i]) width[i] = length($i)
        }
    }
    END {
        for (r = 1; r <= NR; ++r) {
            line = cell[r, 1] sprintf("%*s", width[1] - length(cell[r, 1]), "")
            for (i = 2; i <= 4; ++i) line = line " | " cell[r, i] sprintf("%*s", width[i] - length(cell[r, i]), "")
            line = line " | " cell[r, 5]
            print line
            if (r == 1) {
                rule = ""
                for (i = 1; i <= 5; ++i) {
                    dashes = sprintf("%*s", width[i], "")
                    gsub(/ /, "-", dashes)
                    rule = rule (i > 1 ? "-+-" : "") dashes
                }
                print rule
            }
        }
    }'

status=0
if ((${#broken[@]} > 0)); then
    echo
    echo "Benchmarks that failed:"
    printf '  %s\n' "${broken[@]}"
    status=1
fi
if ((${#missed[@]} > 0)); then
    echo
    echo "Figures that missed their goal:"
    printf '  %s\n' "${missed[@]}"
    status=1
fi
exit $status
