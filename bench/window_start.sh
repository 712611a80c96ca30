#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From the start of the editor's process to its first frame on screen,
# against a bare SDL program that opens a window and presents one frame the
# same way, both started with nothing set in the environment, in turns, in
# the same run; the median of each.
#   bash bench/window_start.sh BUILD_DIR [RUNS]
set -u
bench_name=window_start
source "$(dirname "${BASH_SOURCE[0]}")/window_bench_common.bash"
runs=${2:-15}
editor=$build/bench/window_latency
bare=$build/bench/window_bare_frame
built "$editor" "$bare"
cd "$work" || fail "no scratch directory"
python3 - "$runs" "$editor" "$bare" "${bare_env[@]:1}" <<'PY' || fail "a program did not show its first frame"
import statistics, subprocess, sys, time

runs, editor, bare, env = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
environment = dict(item.split("=", 1) for item in env[1:])  # after "-i"

def first_frame_ms(command):
    started = time.monotonic_ns()  # the steady clock the programs print
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environment, text=True)
    presented = None
    for line in process.stdout:
        if line.startswith("presented "):
            presented = int(line.split()[1])
    if process.wait(timeout=30) != 0 or presented is None:
        sys.exit(f"{command[0]} ended with status {process.returncode}")
    return (presented - started) / 1e6

editor_ms, bare_ms = [], []
for _ in range(runs):
    bare_ms.append(first_frame_ms([bare, "start"]))
    editor_ms.append(first_frame_ms([editor, "start"]))
e, b = statistics.median(editor_ms), statistics.median(bare_ms)
ratio = e / b
print(f"FIGURE\twindow_start_to_first_frame\t{ratio:.2f}x ({e:.1f} ms, median of {runs})"
      f"\tbare SDL window and frame {b:.1f} ms\t<= 1.3x\t{'pass' if ratio <= 1.3 else 'fail'}")
PY
