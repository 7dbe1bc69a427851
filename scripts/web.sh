#!/usr/bin/env bash
# Builds the browser edition into one static folder, <out>/site, that any static web server
# serves as it is; with --serve, serves it on 127.0.0.1 and prints the address.
#
# Usage: scripts/web.sh [--native DIR] [--assets-built] [--out DIR] [--serve [PORT]]
#   --native DIR    a native build folder, where the asset generators run (build/release)
#   --assets-built  the native folder's assets are up to date: build nothing there (for the
#                   tests, which run from that folder while its build is theirs)
#   --out DIR       the web build folder (build/web)
set -euo pipefail
cd "$(dirname "$0")/.."

native=build/release
out=build/web
serve=""
port=8000
assets_built=""
while [ $# -gt 0 ]; do
    case "$1" in
        --native) native=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --assets-built) assets_built=1; shift ;;
        --serve)
            serve=1
            shift
            if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then port=$1; shift; fi
            ;;
        *) echo "usage: $0 [--native DIR] [--assets-built] [--out DIR] [--serve [PORT]]" >&2
           exit 2 ;;
    esac
done

scripts/deps.sh web

# The pictures and sounds are drawn and composed by native programs.
if [ -z "$assets_built" ]; then
    if [ ! -f "$native/CMakeCache.txt" ]; then
        cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_BUILD_TESTS=OFF >/dev/null
    fi
    cmake --build "$native" --target vq_assets
fi

emcmake cmake -S src/web -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVQ_NATIVE_DIR="$(realpath "$native")" >/dev/null
cmake --build "$out"
echo "The browser edition is in $out/site"

if [ -n "$serve" ]; then
    # Node's own server (scripts/serve-site.mjs): the precompressed copies, the caching the
    # hashed names allow, and the service worker's updates, as any good static host gives them.
    exec node scripts/serve-site.mjs "$out/site" "$port"
fi
