#!/usr/bin/env bash
# Installs the Debian packages a step needs, once: only what is missing is fetched.
# Usage: scripts/deps.sh build|test|web|bench
set -euo pipefail

build_pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libxcb1-dev libsdl2-dev
            libfontconfig-dev
            nlohmann-json3-dev libgtest-dev libgmock-dev fonts-dejavu-core fonts-roboto-slab fonts-oldstandard
            fonts-ocr-b fonts-goudybookletter fonts-liberation2 fonts-dejavu-extra python3-fonttools)
test_pkgs=(xvfb xauth xdotool x11-utils imagemagick clang libclang-rt-14-dev openbox lintian
           desktop-file-utils appstream dpkg-dev file pulseaudio pulseaudio-utils
           dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 orca weston xwayland qt6-wayland
           python3-numpy)

# The browser edition: Debian's emscripten (node-acorn for its optimiser), the converters of its
# media (Opus, PNG, WebP, faces cut to the game's characters as WOFF2, the app's icons drawn
# from the game's SVG icon), and Debian's Chromium for its tests.
web_pkgs=(emscripten node-acorn binaryen opus-tools imagemagick webp python3-fonttools python3-brotli
          librsvg2-bin chromium firefox-esr)

bench_pkgs=(libbenchmark-dev python3)

want=("${build_pkgs[@]}")
case "${1:-build}" in
    test) want+=("${test_pkgs[@]}" "${web_pkgs[@]}") ;;
    web) want+=("${web_pkgs[@]}") ;;
    bench) want+=("${test_pkgs[@]}" "${web_pkgs[@]}" "${bench_pkgs[@]}") ;;
esac
# Node.js and npm run emscripten and the browser tests; they may come from elsewhere than
# Debian's packages, so Debian's are taken only when the commands are missing.
if [ "${1:-build}" != build ]; then
    command -v node >/dev/null 2>&1 || want+=(nodejs)
    command -v npm >/dev/null 2>&1 || want+=(npm)
fi

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        sudo_cmd=(sudo)
    else
        echo "error: these Debian packages are missing and I am not root: ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
