#!/usr/bin/env bash
# The sanitizer build that ./check runs the unit and view tests and the fuzzers from: clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer, into FOLDER (configured there if
# it is not yet), only the programs the checks run. With ASSETS, a build folder that has made
# the game's pictures and sounds, it copies them rather than making them again.
# Usage: sanitize-build.sh FOLDER [ASSETS]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
assets=${2:-}
CC=clang CXX=clang++ cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVQ_BUILD_TESTS=ON -DVQ_SANITIZE=ON -DVQ_FUZZ=ON -DVQ_WERROR=ON \
    -DVQ_ASSETS_FROM="$assets" >/dev/null
cmake --build "$folder" --target unit_tests view_tests leak_probe fuzz_picture fuzz_media_path fuzz_password
