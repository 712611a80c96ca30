#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each one for a bounded
# time on a copy of its seed corpus; fails when a target finds a crash.
#   fuzz_targets.sh BUILD_DIR SOURCE_DIR
# FUZZ_SECONDS (default 60) sets the time per target.
set -euo pipefail

build_dir="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
seconds="${FUZZ_SECONDS:-60}"
fuzz_build="$build_dir/fuzz-ci"
work="$build_dir/fuzz-ci-runs"
jobs="$(nproc 2>/dev/null || echo 2)"

if ! command -v clang++ >/dev/null; then
    echo "clang++ is not installed" >&2
    exit 1
fi

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCANTOVA_FUZZ=ON -DCANTOVA_TESTS=OFF -DCANTOVA_BENCH=OFF -DCANTOVA_WERROR=ON >/dev/null
cmake --build "$fuzz_build" -j"$jobs" --target fuzz_load_score fuzz_convert >/dev/null
cmake --build "$fuzz_build" -j"$jobs" --target fuzz_midi_import fuzz_musicxml_import >/dev/null

rm -rf "$work"
mkdir -p "$work"
# Both targets run at once, each on its own copy of its seed corpus (new
# inputs go there; the repository's corpus is never written).
run_target() {
    local target="$1"
    local corpus="$work/$target-corpus"
    local artifacts="$work/$target-artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp "$source_dir/fuzz/corpus/$target/"* "$corpus/"
    local status=0
    "$fuzz_build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=140000 \
        -timeout=25 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" >"$work/$target.log" 2>&1 || status=$?
    echo "$status" >"$work/$target.status"
}

targets=(load_score convert)
targets+=(midi_import musicxml_import)
for target in "${targets[@]}"; do
    run_target "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    log="$work/$target.log"
    artifacts="$work/$target-artifacts"
    status="$(cat "$work/$target.status")"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, exit status $status"
    if [[ "$status" != 0 ]] || compgen -G "$artifacts/*" >/dev/null; then
        failed=1
        echo "fuzz_$target found a problem; the input is kept in $artifacts:" >&2
        ls -l "$artifacts" >&2
        tail -n 60 "$log" >&2
    fi
done
exit "$failed"
