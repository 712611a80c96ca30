#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times ctv2mid converting a 4,000-note score against a bare process start
# (/bin/true) and against abc2midi converting the same melody written in ABC.
# The commands run in rounds in the same run, each round in a fresh random
# order, so that none always follows another one's disk writes; each figure
# is a ratio of medians of the wall time of the whole process. (How the cost
# grows with the notes is convert_growth_bench's.) The output's replace is
# atomic but not synced: the MIDI file is made again from its score in a
# moment.
#
# Prints FIGURE<TAB>name<TAB>value<TAB>anchor<TAB>goal<TAB>pass|fail lines
# (bench/run_all.sh collects them). Exits non-zero, printing no figure, when
# a program is missing, does not start or fails.
# usage: bench/convert_speed.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: convert_speed.sh BUILD_DIR [RUNS]}
runs=${2:-300}
python=/usr/bin/python3
[ -x "$build/app/ctv2mid" ] || { echo "no ctv2mid in $build/app" >&2; exit 1; }
ctv2mid=$(realpath "$build/app/ctv2mid")
for tool in abc2midi "$python"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (Debian package abcmidi for abc2midi)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$python" - "$ctv2mid" "$runs" <<'PY'
import os, random, shutil, statistics, struct, sys, time

ctv2mid, runs = sys.argv[1], int(sys.argv[2])
random.seed(1994)
# 4,000 elements: notes over the editor's range with every value, dot and accidental, some rests.
notes = []
for _ in range(4000):
    rest = random.random() < 0.1
    notes.append((0 if rest else random.randint(1, 36), random.randint(2, 8), random.choice([0, 0, 1, 2]),
                  0 if rest else random.choice([0, 0, 0, 1, 2, 3, 4]), -1 if rest else 0))
tempo = 120

def write_score(name, elements):
    with open(name, "wb") as out:
        out.write(struct.pack("<6h", 0, tempo, 0, 0, 0, 1) + b" " * 20)
        for step, value, dots, accidental, rest in elements:
            out.write(struct.pack("<6h", step, value, dots, accidental, rest, 0) + b" " * 20)

write_score("BENCH.CTV", notes)

# The same melody in ABC, lengths in 1/512 of a whole note (a quarter is 128).
def units(value, dots):
    u = 1024 >> (value - 1)
    return u + u // 2 if dots == 1 else u + u // 2 + u // 4 if dots == 2 else u
def pitch(step):
    octave, degree = (step - 1) // 7, (step - 1) % 7  # octave 0 is the C two below middle C
    letter = "CDEFGAB"[degree]
    if octave >= 3:
        return letter.lower() + "'" * (octave - 3)
    return letter + "," * (2 - octave)
body = []
for step, value, dots, accidental, rest in notes:
    length = units(value, dots)
    if rest:
        body.append(f"z{length}")
    else:
        body.append({0: "", 1: "^", 2: "=", 3: "_", 4: "__"}[accidental] + pitch(step) + str(length))
with open("bench.abc", "w") as out:
    out.write(f"X:1\nT:BENCH\nM:none\nL:1/512\nQ:1/4={tempo}\nK:C\n")
    for i in range(0, len(body), 16):
        out.write(" ".join(body[i:i + 16]) + "\n")

# Every program by its full path: a search of PATH would charge the one
# found last for the failed starts before it.
commands = {
    "true": ["/bin/true"],
    "4000": [ctv2mid, "BENCH"],
    "abc2midi": [shutil.which("abc2midi"), "bench.abc", "-o", "bench_abc.mid"],
}
null = os.open(os.devnull, os.O_RDWR)
actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]

def run_once(command):
    start = time.perf_counter()
    try:
        pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
    except OSError as error:
        sys.exit(f"{command[0]} did not start: {error}")
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command)} failed with status {os.waitstatus_to_exitcode(status)}")
    return elapsed * 1000

wall = {name: [] for name in commands}
for _ in range(3):  # warm up the page cache, and make the old outputs
    for name, command in commands.items():
        run_once(command)
order = list(commands)
for _ in range(runs):
    random.shuffle(order)
    for name in order:
        wall[name].append(run_once(commands[name]))
for output, least in [("BENCH.MID", 4000), ("bench_abc.mid", 4000)]:
    if not os.path.exists(output) or os.path.getsize(output) < 30 + 6 * least:
        sys.exit(f"{output} is missing or too short")

ms = {name: statistics.median(values) for name, values in wall.items()}
print(f"{runs} rounds of one run of each, in random order; median wall time per run:")
for name, command in commands.items():
    print(f"  {' '.join(os.path.basename(part) for part in command):34s} {ms[name]:7.3f} ms")
print(f"  BENCH.MID {os.path.getsize('BENCH.MID')} bytes, bench_abc.mid {os.path.getsize('bench_abc.mid')} bytes")

def figure(name, value, anchor, goal, passed):
    print(f"FIGURE\t{name}\t{value:.2f}\t{anchor}\t{goal}\t{'pass' if passed else 'fail'}")
to_true = ms["4000"] / ms["true"]
to_abc = ms["4000"] / ms["abc2midi"]
figure("ctv2mid 4,000 notes / /bin/true", to_true, f"/bin/true {ms['true']:.3f} ms", "<= 1.50", to_true <= 1.5)
figure("ctv2mid / abc2midi, same 4,000 notes", to_abc, f"abc2midi {ms['abc2midi']:.3f} ms", "< 0.50", to_abc < 0.5)
PY
