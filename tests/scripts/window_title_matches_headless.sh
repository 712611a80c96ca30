#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window shows exactly the pixels of the headless frame: at 1x on a
# 1024x768 screen, at 2x on a 1920x1080 one, and at 2x between black bars
# after the window is resized to a size that is no multiple of 640x480.
set -u
build=$1
window_test_name=window_title
source "$(dirname "${BASH_SOURCE[0]}")/window_common.bash"

"$frame_tool" "$work/headless.png" || { echo "FAIL: no headless frame"; exit 1; }

start_x 1024x768x24
start_cantova
size=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
[ "$size" = 640x480 ] || { echo "FAIL: on a 1024x768 screen the window is $size, not 640x480"; exit 1; }
shows "$work/headless.png" "1x on 1024x768"

start_x 1920x1080x24
start_cantova
size=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
[ "$size" = 1280x960 ] || { echo "FAIL: on a 1920x1080 screen the window is $size, not 1280x960"; exit 1; }
convert "$work/headless.png" -filter point -scale 200% "$work/double.png"
shows "$work/double.png" "2x on 1920x1080"

xdotool windowsize "$win" 1500 1000
convert -size 1500x1000 xc:black "$work/double.png" -geometry +110+20 -composite "$work/barred.png"
shows "$work/barred.png" "2x between black bars in a 1500x1000 window"

echo "PASS: the window shows the headless frame pixel for pixel"
