#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times a program and its anchor doing the same job, alternating runs, and
prints one figure: the ratio of the program's median wall time to the
anchor's, against a goal. Exits non-zero, printing no figure, when either
command fails.

usage: bench_ratio.py NAME ANCHOR GOAL RUNS -- PROGRAM... -- ANCHOR_COMMAND...
GOAL is the highest ratio that passes.
"""
import statistics
import subprocess
import sys
import time

name, anchor, goal, runs = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
rest = sys.argv[5:]
split = [i for i, word in enumerate(rest) if word == "--"]
program, anchor_command = rest[split[0] + 1:split[1]], rest[split[1] + 1:]


def once(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed (status {done.returncode}): {done.stderr.decode(errors='replace')[-300:]}")
    return elapsed


mine, theirs = [], []
for _ in range(runs):
    mine.append(once(program))
    theirs.append(once(anchor_command))
ratio = statistics.median(mine) / statistics.median(theirs)
verdict = "pass" if ratio <= goal else "fail"
print(f"# {name}: {statistics.median(mine) * 1000:.1f} ms, {anchor}: {statistics.median(theirs) * 1000:.1f} ms "
      f"(medians of {runs})")
print(f"FIGURE\t{name}\t{ratio:.4f}\t{anchor}\t<= {goal:g}\t{verdict}")
