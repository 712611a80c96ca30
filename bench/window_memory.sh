#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor's resident memory while it waits in the command menu, started
# with nothing set in the environment, and whether any OpenGL library is
# mapped into it; against a bare SDL program that shows one frame the same
# way and waits, measured in the same run.
#   bash bench/window_memory.sh BUILD_DIR
set -u
bench_name=window_memory
source "$(dirname "${BASH_SOURCE[0]}")/window_bench_common.bash"
cantova=$build/app/cantova
bare=$build/bench/window_bare_frame
[ -x "$cantova" ] || fail "$cantova is missing"
built "$bare"

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
gl_maps() { grep -ciE 'libGL|libEGL|libglapi|mesa|_dri\.so|libgallium|libLLVM' "/proc/$1/maps"; }

(cd "$work" && exec "${bare_env[@]}" "$cantova") >"$work/cantova.out" 2>&1 &
app=$!
bench_pids+=("$app")
[ -n "$(find_window '^Cantova$')" ] || fail "the editor opened no window: $(head -3 "$work/cantova.out")"
sleep 2  # the title screen drawn, the command menu waiting
kill -0 "$app" 2>/dev/null || fail "the editor is not running: $(head -3 "$work/cantova.out")"
editor_kib=$(rss_kib "$app")
editor_gl=$(gl_maps "$app")

(cd "$work" && exec "${bare_env[@]}" "$bare" wait) >"$work/bare.out" 2>&1 &
bare_pid=$!
bench_pids+=("$bare_pid")
for _ in $(seq 100); do grep -q '^presented' "$work/bare.out" && break; sleep 0.05; done
grep -q '^presented' "$work/bare.out" || fail "the bare SDL program showed no frame: $(head -3 "$work/bare.out")"
sleep 2
kill -0 "$bare_pid" 2>/dev/null || fail "the bare SDL program is not running"
bare_kib=$(rss_kib "$bare_pid")
bare_gl=$(gl_maps "$bare_pid")
[ -n "$editor_kib" ] && [ -n "$bare_kib" ] || fail "no resident size in /proc"

mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
figure window_memory_resident "$(mib "$editor_kib") MiB ($(awk -v a="$editor_kib" -v b="$bare_kib" 'BEGIN {printf "%.2f", a / b}')x)" \
    "bare SDL window $(mib "$bare_kib") MiB" "<= 20 MiB" "$(awk -v k="$editor_kib" 'BEGIN {print (k <= 20 * 1024) ? 1 : 0}')"
figure window_memory_opengl_mappings "$editor_gl" "bare SDL window $bare_gl" "0" "$([ "$editor_gl" = 0 ] && echo 1 || echo 0)"
