#!/usr/bin/env bash
# Builds Cantova on a Debian 12 machine, installing what it needs first.
#   scripts/setup.sh build   install what the programs need and build them
#   scripts/setup.sh start   the same, then start the editor
#   scripts/setup.sh test    build and run every test (also under the sanitizers)
set -euo pipefail

mode="${1:-}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

build_packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux)
test_packages=(libgtest-dev googletest xvfb xdotool x11-apps x11-utils imagemagick midicsv python3-mido timidity
               timgm6mb-soundfont abcmidi groff-base man-db clang libclang-rt-14-dev musescore3 lilypond)

install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if ((${#missing[@]} == 0)); then
        return
    fi
    local sudo=()
    if [[ "$(id -u)" != 0 ]]; then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

case "$mode" in
    build | start)
        install_packages "${build_packages[@]}"
        build "$root/build" -DCANTOVA_TESTS=OFF -DCANTOVA_BENCH=OFF
        if [[ "$mode" == start ]]; then
            exec "$root/build/app/cantova"
        fi
        ;;
    test)
        install_packages "${build_packages[@]}" "${test_packages[@]}"
        build "$root/build"
        (cd "$root/build" && ctest -j"$jobs" --output-on-failure --timeout 600)
        # Once more with AddressSanitizer and UndefinedBehaviorSanitizer.
        build "$root/build-sanitize" -DCANTOVA_SANITIZE=ON -DCANTOVA_BENCH=OFF
        (cd "$root/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest -j"$jobs" --output-on-failure --timeout 900 -LE scripts)
        ;;
    *)
        echo "usage: scripts/setup.sh build|start|test" >&2
        exit 2
        ;;
esac
