#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for a bounded time, starting from
# its shipped corpus (fuzz/corpus/<target>/, read only: new inputs go to build-fuzz/corpus/<target>/).
# Usage: scripts/fuzz.sh [seconds per target, default 30] [target...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_profile_decode fuzz_json fuzz_form_fields)
build="$root/build-fuzz"
jobs="${RINGBLADE_JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGBLADE_FUZZ=ON \
    -DRINGBLADE_TESTS=OFF -DRINGBLADE_BENCH=OFF -DRINGBLADE_WERROR=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}"
for target in "${targets[@]}"; do
    work="$build/corpus/$target"
    mkdir -p "$work"
    echo "== $target: $seconds s"
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/$target-" "$work" "$root/fuzz/corpus/$target"
done
