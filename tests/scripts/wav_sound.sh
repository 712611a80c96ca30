#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ctv2wav's sound beyond its timing (wav_tones.sh holds the timing): every
# pitch the editor plays, a whole note each, carries nothing but its own
# harmonics (each other component 60 dB or more below the fundamental, by
# wav_alias_check.py's own FFT); FLAC, by -o *.flac or --format flac,
# decodes (flac -d) to the very bytes of the WAV file; the longest melody a
# WAV file holds comes out whole with the right sizes and the right notes
# past 2 GiB, and one note more is refused with nothing left behind.
# usage: wav_sound.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
ctv2wav=$build/app/ctv2wav
[ -x "$ctv2wav" ] || fail "no ctv2wav at $ctv2wav"
command -v flac >/dev/null || fail "no flac (Debian package flac)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The editor's pitches from 58 Hz to 2,217 Hz: step and accidental (1 sharp,
# 3 flat, 4 double flat) for each semitone, with its frequency.
tokens=() hz=()
while read -r step accidental frequency; do
    tokens+=("$step:2:0:$accidental")
    hz+=("$frequency")
done <<'PITCHES'
1 4 58
1 3 62
1 0 65
1 1 69
2 0 73
3 3 78
3 0 82
4 0 87
4 1 92
5 0 98
5 1 104
6 0 110
7 3 117
7 0 123
8 0 131
8 1 139
9 0 147
10 3 156
10 0 165
11 0 175
11 1 185
12 0 196
12 1 208
13 0 220
14 3 233
14 0 247
15 0 262
15 1 277
16 0 294
17 3 311
17 0 330
18 0 349
18 1 370
19 0 392
19 1 415
20 0 440
21 3 466
21 0 494
22 0 523
22 1 554
23 0 587
24 3 622
24 0 659
25 0 698
25 1 740
26 0 784
26 1 831
27 0 880
28 3 932
28 0 988
29 0 1047
29 1 1109
30 0 1175
31 3 1245
31 0 1319
32 0 1397
32 1 1480
33 0 1568
33 1 1661
34 0 1760
35 3 1865
35 0 1976
36 0 2093
36 1 2217
PITCHES
make_score PITCHES.CTV 120 "${tokens[@]}"
"$ctv2wav" -o pitches.wav PITCHES.CTV || fail "ctv2wav failed on the pitches"
"$python" "$scripts/wav_alias_check.py" pitches.wav 120 60 "${hz[@]}" >alias.txt || fail "$(cat alias.txt)"
head -1 alias.txt
grep -E '^(58|440|2217) Hz' alias.txt
tail -1 alias.txt

# FLAC: the same samples, by the name and by --format, to a file and a pipe.
for score in "$source"/examples/*.CTV PITCHES.CTV; do
    name=$(basename "$score" .CTV)
    "$ctv2wav" -o "$name.wav" "$score" || fail "ctv2wav failed on $score"
    "$ctv2wav" -o "$name.flac" "$score" || fail "ctv2wav -o $name.flac failed"
    [ "$(head -c 4 "$name.flac")" = fLaC ] || fail "$name.flac is no FLAC file"
    flac -s -d -f -o "$name.decoded.wav" "$name.flac" 2>/dev/null || fail "flac -d could not decode $name.flac"
    cmp -s "$name.wav" "$name.decoded.wav" || fail "$name.flac decodes to other bytes than $name.wav"
done
mkdir formats && cd formats
cp "$source/examples/GREENSLV.CTV" .
"$ctv2wav" --format flac GREENSLV.CTV || fail "--format flac failed"
[ -f GREENSLV.flac ] && [ ! -e GREENSLV.wav ] || fail "--format flac wrote no GREENSLV.flac beside its score"
"$ctv2wav" --format=flac -o - GREENSLV.CTV >piped.flac || fail "--format=flac -o - failed"
cmp -s piped.flac GREENSLV.flac || fail "the FLAC piped out differs from the file"
"$ctv2wav" --format wav -o named.flac GREENSLV.CTV || fail "--format wav -o named.flac failed"
[ "$(head -c 4 named.flac)" = RIFF ] || fail "--format wav did not win over the name .flac"
status=0
"$ctv2wav" --format mp3 GREENSLV.CTV 2>format.txt || status=$?
[ "$status" -eq 2 ] || fail "--format mp3 gave status $status, not 2"
grep -q "mp3" format.txt || fail "the refusal of mp3 does not name it: $(cat format.txt)"
# A file that fails part way through its writing keeps the old one, and no
# temporary stays behind, for either format.
for name in old.wav old.flac; do
    echo old >"$name"
    status=0
    (trap '' XFSZ && ulimit -f 100 && "$ctv2wav" -o "$name" GREENSLV.CTV 2>limit.txt) || status=$?
    [ "$status" -eq 1 ] || fail "$name past the size limit: status $status"
    grep -q "$name: File too large" limit.txt || fail "$name past the size limit said: $(cat limit.txt)"
    [ "$(cat "$name")" = old ] || fail "the old $name was touched"
done
[ -z "$(ls -A | grep '^\.')" ] || fail "a failed write left $(ls -A | grep '^\.')"
cd "$work"

# A WAV file counts its data in 32 bits: 4,294,967,259 bytes at most, 186
# whole notes at tempo 1 (240 s each). One more is refused, as WAV, with
# nothing written; FLAC would hold it.
make_score BIG.CTV 1 "186*15:2"
make_score TOOBIG.CTV 1 "187*15:2"
status=0
"$ctv2wav" TOOBIG.CTV 2>toobig.txt || status=$?
[ "$status" -eq 1 ] || fail "a melody too long for a WAV gave status $status, not 1"
grep -q "TOOBIG.CTV: the melody lasts longer than a WAV file can hold" toobig.txt ||
    fail "the refusal says: $(cat toobig.txt)"
[ -z "$(ls -A | grep -i toobig.wav)" ] && [ -z "$(ls -A | grep '^\.')" ] || fail "the refusal left files: $(ls -A)"
"$ctv2wav" -o - BIG.CTV | "$python" -c '
import struct, sys
import numpy
data = sys.stdin.buffer
header = data.read(44)
riff, data_bytes = struct.unpack_from("<I", header, 4)[0], struct.unpack_from("<I", header, 40)[0]
if header[:4] != b"RIFF" or header[36:40] != b"data" or riff != data_bytes + 36:
    sys.exit(f"FAIL: the header is wrong: {header!r}")
# Each note: 512 units at 128 a beat and 1,092 ticks a minute, less one
# tick, in single precision, of DO4 (262 Hz); then one tick of silence.
def single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]
ticks = 512 / 128 * (60 * single(18.2))
note = (single(ticks - 1) + 1) / 18.2 * 48000
want = round(186 * note) * 2
if data_bytes != want:
    sys.exit(f"FAIL: the header counts {data_bytes} bytes of sound, the melody has {want}")
seen, checked = 0, 0
while True:
    block = data.read(1 << 24)
    if not block:
        break
    if seen >= 2**31 and checked < 3:
        samples = numpy.frombuffer(block[: 1 << 17], dtype="<i2").astype(float)
        spectrum = numpy.abs(numpy.fft.rfft(samples * numpy.hanning(len(samples))))
        peak = spectrum.argmax() * 48000 / len(samples)
        if abs(peak - 262) > 2 or samples.std() < 3000:
            sys.exit(f"FAIL: past 2 GiB, at byte {seen}, the sound is not DO4 (peak {peak:.1f} Hz)")
        checked += 1
    seen += len(block)
if seen != data_bytes:
    sys.exit(f"FAIL: {seen + 44} bytes came, the header says {data_bytes + 44}")
print(f"186 whole notes at tempo 1: {seen + 44} bytes, the header right, DO4 past 2 GiB")
' || fail "the longest WAV is not whole"
echo "ctv2wav sounds clean at every pitch, writes FLAC with the WAV's samples, and keeps to a WAV file's size"
