#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Cantova on a Debian 12 machine, installing what it needs first.
#   scripts/setup.sh build   install what the programs need and build them
#   scripts/setup.sh start   the same, then start the editor
#   scripts/setup.sh test    build and run every test (also under the sanitizers, and the web edition's)
#   scripts/setup.sh web     build the web edition into build-web/ and serve it at http://localhost:8080
#   scripts/setup.sh package build the Debian package into build-deb/ and check it with lintian
set -euo pipefail

mode="${1:-}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

build_packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libxml2-dev libzip-dev
                libflac-dev console-setup-linux)
test_packages=(libgtest-dev googletest xvfb xdotool x11-apps x11-utils imagemagick midicsv python3-mido timidity
               timgm6mb-soundfont abcmidi groff-base man-db clang libclang-rt-14-dev)
# The desktop entry, icon and MIME type checks.
test_packages+=(desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl librsvg2-bin hicolor-icon-theme appstream)
# X core fonts, without which SDL's native message box cannot open.
test_packages+=(xfonts-base)
# ctv2wav's sound measured by numpy's FFT, its FLAC decoded by flac, its
# peak memory read by GNU time.
test_packages+=(python3-numpy flac time bc)
# MusicXML and MIDI checked against MuseScore 3 and LilyPond.
test_packages+=(musescore3 lilypond)

# The web edition: Debian's emscripten compiles it; Debian's chromium, driven
# from node over the DevTools pipe (no npm), tests it; python3's http.server
# serves it.
web_packages=(emscripten nodejs chromium python3)

# The Debian package: the tools that build and check it, and what
# debian/control asks for beyond the programs' own packages.
package_packages=(dpkg-dev debhelper lintian libx11-dev libgtest-dev googletest)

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
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANTOVA_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

# Builds the web edition into build-web/site. The font generator runs on this
# machine, so it is built natively first (in build/). Debian's emscripten
# wants Debian's python3 and finds its JavaScript parser among Debian's node
# modules, whichever python3 and node come first on PATH.
build_web() {
    install_packages "${build_packages[@]}" "${web_packages[@]}"
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANTOVA_WERROR=ON >/dev/null
    cmake --build "$root/build" -j"$jobs" --target make_cp437_font make_icon
    export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    emcmake cmake -S "$root" -B "$root/build-web" -DCANTOVA_WEB=ON -DCMAKE_BUILD_TYPE=Release -DCANTOVA_WERROR=ON \
        -DCANTOVA_FONT_TOOL="$root/build/tools/make_cp437_font" >/dev/null
    cmake --build "$root/build-web" -j"$jobs"
}

# The page in headless chromium, held against the native build's headless
# editor and converter (build/ must hold the test build).
run_web_tests() {
    build_web
    CANTOVA_BUILD="$root/build" CANTOVA_SITE="$root/build-web/site" node "$root/tests/web/run.mjs"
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
        # Every option the tests rely on is stated: a build/ that "build" or
        # "start" configured without tests keeps its cached choices otherwise.
        build "$root/build" -DCANTOVA_TESTS=ON -DCANTOVA_BENCH=ON -DCANTOVA_SANITIZE=OFF -DCANTOVA_FUZZ=OFF
        (cd "$root/build" && ctest -j"$jobs" --output-on-failure --timeout 600 --no-tests=error)
        # Once more with AddressSanitizer and UndefinedBehaviorSanitizer.
        build "$root/build-sanitize" -DCANTOVA_TESTS=ON -DCANTOVA_BENCH=OFF -DCANTOVA_SANITIZE=ON -DCANTOVA_FUZZ=OFF
        (cd "$root/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest -j"$jobs" --output-on-failure --timeout 900 --no-tests=error -LE scripts)
        run_web_tests
        ;;
    package)
        install_packages "${build_packages[@]}" "${package_packages[@]}"
        out=$root/build-deb
        version=$(sed -n 's/^project(Cantova VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
        rm -rf "$out"
        mkdir -p "$out/src/cantova-$version"
        # The sources without any build of this checkout.
        tar -C "$root" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$out/src/cantova-$version" -xf -
        (cd "$out/src/cantova-$version" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b)
        mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out/"
        rm -rf "$out/src"
        lintian --fail-on error,warning --display-info "$out"/*.changes
        echo "Cantova: the package is in build-deb/: $(cd "$out" && ls ./*.deb)"
        ;;
    web)
        build_web
        echo "Cantova: http://localhost:8080 (Ctrl+C stops the server)"
        cd "$root/build-web/site" && exec /usr/bin/python3 -m http.server 8080 --bind 127.0.0.1
        ;;
    *)
        echo "usage: scripts/setup.sh build|start|test|web|package" >&2
        exit 2
        ;;
esac
