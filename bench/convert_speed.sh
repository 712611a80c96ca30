#!/bin/bash
# Times ctv2mid converting a 4,000-note score, against a bare process start
# (/bin/true) and against abc2midi converting the same melody written in ABC.
# Reports the figures; asserts nothing. The output's replace is atomic (a
# temporary file renamed over the old one) but not synced: the MIDI file is
# made again from its score in a moment.
# usage: bench/convert_speed.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: convert_speed.sh BUILD_DIR [RUNS]}
runs=${2:-50}
ctv2mid=$(realpath "$build/app/ctv2mid")
python=/usr/bin/python3
for tool in abc2midi "$python" "$ctv2mid"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (Debian package abcmidi for abc2midi)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$python" - "$ctv2mid" "$runs" <<'PY'
import random, statistics, struct, subprocess, sys, time

ctv2mid, runs = sys.argv[1], int(sys.argv[2])
random.seed(1994)
# 4,000 elements: notes over the editor's range with every value, dot and accidental, some rests.
notes = []
for _ in range(4000):
    rest = random.random() < 0.1
    notes.append((0 if rest else random.randint(1, 36), random.randint(2, 8), random.choice([0, 0, 1, 2]),
                  0 if rest else random.choice([0, 0, 0, 1, 2, 3, 4]), -1 if rest else 0))
tempo = 120
with open("BENCH.CTV", "wb") as out:
    out.write(struct.pack("<6h", 0, tempo, 0, 0, 0, 1) + b" " * 20)
    for step, value, dots, accidental, rest in notes:
        out.write(struct.pack("<6h", step, value, dots, accidental, rest, 0) + b" " * 20)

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

def timed(command):
    samples = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples.append((time.perf_counter() - start) * 1000)
    return statistics.median(samples), min(samples)

results = [("/bin/true", timed(["/bin/true"])),
           ("ctv2mid (usage text: start only)", timed([ctv2mid])),
           ("ctv2mid BENCH (4,000 notes)", timed([ctv2mid, "BENCH"])),
           ("abc2midi bench.abc (same melody)", timed(["abc2midi", "bench.abc", "-o", "bench_abc.mid"]))]
import os
print(f"{runs} runs each; median and fastest wall time per run")
for name, (median, fastest) in results:
    print(f"  {name:34s} {median:7.2f} ms   (fastest {fastest:.2f} ms)")
print(f"  BENCH.MID {os.path.getsize('BENCH.MID')} bytes, bench_abc.mid {os.path.getsize('bench_abc.mid')} bytes")
PY
