#!/usr/bin/env bash
# The sanitizer build that ./check runs the unit and view tests and the fuzzers from: clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer, into FOLDER (configured there if
# it is not yet), only the programs the checks run.
# Usage: sanitize-build.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
CC=clang CXX=clang++ cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVQ_BUILD_TESTS=ON -DVQ_SANITIZE=ON -DVQ_FUZZ=ON -DVQ_WERROR=ON >/dev/null
cmake --build "$folder" --target unit_tests view_tests leak_probe fuzz_picture fuzz_media_path fuzz_password
