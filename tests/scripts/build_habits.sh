#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the build behaves for a distribution: a plain configure treats no
# warning as an error (only CANTOVA_WERROR, which setup.sh sets, does), and
# a missing build dependency stops the configure naming the package to
# install.
# usage: build_habits.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source_dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() {
    local dir=$1
    shift
    cmake -S "$source_dir" -B "$work/$dir" -DCANTOVA_TESTS=OFF -DCANTOVA_BENCH=OFF "$@" >"$work/$dir.log" 2>&1
}
configure plain -DCMAKE_BUILD_TYPE=None || fail "a plain configure failed: $(tail -5 "$work/plain.log")"
grep -q -- '-Wall' "$work/plain/compile_commands.json" || fail "the plain build has no warnings on (the test sees nothing)"
! grep -q -- '-Werror' "$work/plain/compile_commands.json" || fail "a plain configure turns warnings into errors"
configure strict -DCMAKE_BUILD_TYPE=None -DCANTOVA_WERROR=ON || fail "configure with CANTOVA_WERROR failed"
grep -q -- '-Werror' "$work/strict/compile_commands.json" || fail "CANTOVA_WERROR=ON turns no warning into an error"
grep -q -- '-DCANTOVA_WERROR=ON' "$source_dir/scripts/setup.sh" || fail "setup.sh does not build with CANTOVA_WERROR"

for c in "console-setup-linux:-DCANTOVA_CONSOLE_FONTS=$work/no-fonts" "libsdl2-dev:-DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON" \
    "libpng-dev:-DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON" "zlib1g-dev:-DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON"; do
    package=${c%%:*} option=${c#*:}
    configure missing "$option" && fail "configure with $package missing ($option) went through"
    tr -s ' \n' '  ' <"$work/missing.log" | grep -q "install the package $package " ||
        fail "configure with $package missing does not name it: $(grep -A3 'CMake Error' "$work/missing.log" | head -5)"
    rm -rf "$work/missing"
done
echo "PASS: warnings are errors only when asked; a missing build dependency is named with its package"
