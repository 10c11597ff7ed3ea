#!/usr/bin/env bash
# Builds Ringblade with its tests (installing missing Debian packages first) and runs the whole suite.
# Set RINGBLADE_SANITIZE=1 for the address + undefined-behaviour sanitizer build (build-asan/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build-tests"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGBLADE_TESTS=ON -DRINGBLADE_BENCH=ON -DRINGBLADE_WERROR=${RINGBLADE_WERROR:-ON})
if [ "${RINGBLADE_SANITIZE:-0}" = 1 ]; then
    build="$root/build-asan"
    flags+=(-DRINGBLADE_SANITIZE=ON -DRINGBLADE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S "$root" -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
