#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Twenty editors killed with SIGKILL at random moments while notes are being
# typed. After each kill the recovery copy is whole and holds the melody as
# it stood at some moment of the last second before the kill; the next
# editor offers it, S brings it back, and saving it gives exactly those
# bytes (and leaves no copy behind).
set -u
build=$1
window_test_name=window_kill_recovery
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"
python=$(command -v python3) || { echo "FAIL: python3 is not installed"; exit 1; }
rounds=20
recovery=$work/state/cantova/recovery

now() { date +%s.%N; }

# The score bytes of the copy in the recovery folder (its text lines end at
# "bytes=N", then N bytes), into $2; fails when there is no whole copy.
copy_image() {
    "$python" - "$1" "$2" <<'PYTHON'
import glob, sys
copies = glob.glob(sys.argv[1] + "/*.rec")
if len(copies) != 1:
    sys.exit("%d recovery copies" % len(copies))
data = open(copies[0], "rb").read()
if not data.startswith(b"CANTOVA RECUPERO 1\n"):
    sys.exit("not a recovery copy")
at = data.index(b"\nbytes=") + 7
end = data.index(b"\n", at)
count = int(data[at:end])
image = data[end + 1:end + 1 + count]
if len(image) != count or count % 32 or count < 32:
    sys.exit("a torn copy: %d of %d bytes" % (len(image), count))
notes = [image[i:i + 32] for i in range(32, count, 32)]
if any(n != notes[0] for n in notes) or (notes and notes[0][:2] == b"\0\0"):
    sys.exit("notes that were never typed")
open(sys.argv[2], "wb").write(image)
PYTHON
}

start_x 1024x768x24
summary=()
for round in $(seq 1 "$rounds"); do
    start_cantova
    xdotool windowfocus --sync "$win"
    press Escape # from the menu to the staff
    # Each note is composed with one Enter and stored with the next. The
    # moment each key's answer is in (the editor waits again) is noted.
    : >"$work/answers"
    delay=$(awk -v seed="$round$RANDOM" 'BEGIN {srand(seed); printf "%.2f", 1.2 + rand() * 2.5}')
    (sleep "$delay" && now >"$work/killed_at" && kill -9 "$app") &
    killer=$!
    keys=0
    while kill -0 "$app" 2>/dev/null; do
        keys=$((keys + 1))
        echo "$keys $(now)" >>"$work/answers.sent" # as the key starts on its way
        xdotool key Return 2>/dev/null
        idle
        kill -0 "$app" 2>/dev/null && echo "$keys $(now)" >>"$work/answers"
    done
    wait "$killer"
    wait "$app" 2>/dev/null
    app=
    killed_at=$(cat "$work/killed_at")
    # Notes stored a second before the kill at least, and at most those
    # whose keys had been sent by the kill.
    least=$(awk -v t="$killed_at" '$2 <= t - 1 {k = $1} END {print int(k / 2)}' "$work/answers")
    most=$(awk -v t="$killed_at" '$2 <= t {k = $1} END {print int(k / 2)}' "$work/answers.sent")
    rm -f "$work/answers.sent"
    if [ "$most" = 0 ] && ! ls "$recovery"/*.rec >/dev/null 2>&1; then
        summary+=("0")
        continue # killed before a note was stored: nothing to keep
    fi
    why=$(copy_image "$recovery" "$work/image.bin" 2>&1) || { echo "FAIL: round $round: $why"; exit 1; }
    notes=$((($(wc -c <"$work/image.bin") - 32) / 32))
    [ "$notes" -ge "$least" ] && [ "$notes" -le "$most" ] ||
        { echo "FAIL: round $round: the copy holds $notes notes; the melody had $least to $most in the last second before the kill"; exit 1; }
    summary+=("$notes/$least-$most")

    # The next editor offers it: S, then "File", "Salvataggio", a name.
    keep_recovery=1 start_cantova
    xdotool windowfocus --sync "$win"
    idle
    for k in S Escape 5 Return 2 Return K I L L Return; do
        send_key "$k"
        idle
    done
    deadline=$((SECONDS + patience))
    while [ ! -f "$work/KILL.CTV" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    cmp -s "$work/KILL.CTV" "$work/image.bin" || { echo "FAIL: round $round: the melody brought back and saved is not the copy's"; exit 1; }
    ! ls "$recovery"/*.rec >/dev/null 2>&1 || { echo "FAIL: round $round: a copy is left after the save"; exit 1; }
    kill -9 "$app" && wait "$app" 2>/dev/null
    app=
    rm -f "$work/KILL.CTV"
done
echo "PASS: $rounds editors killed while typing; notes in each copy / notes a second before the kill - at the kill: ${summary[*]}"
