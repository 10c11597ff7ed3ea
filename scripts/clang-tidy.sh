#!/usr/bin/env bash
# Runs clang-tidy (the repository's .clang-tidy) over every first-party source of a build's
# compile_commands.json, in parallel, and fails on any warning. Usage: scripts/clang-tidy.sh [build dir]
# (default build-tests/, configured here when it has no compile database yet).
#
# With the unity build the database names each target's batches, so every header is parsed once per
# batch rather than once per file; the batches include the .cpp files, whose warnings the header
# filter lets through, so the findings are those of a file-by-file run at a quarter of the cost.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-tests}"
if [ ! -f "$build/compile_commands.json" ]; then
    cmake -S "$root" -B "$build" -DRINGBLADE_TESTS=ON -DRINGBLADE_BENCH=ON >/dev/null
fi

mapfile -t sources < <(python3 - "$root" "$build/compile_commands.json" <<'PY'
import json
import os
import sys

root, database = os.path.realpath(sys.argv[1]), sys.argv[2]
seen = set()
for entry in json.load(open(database, encoding="utf-8")):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + os.sep) and path not in seen:
        seen.add(path)
        print(path)
PY
)
[ ${#sources[@]} -gt 0 ] || { echo "clang-tidy: no sources in $build/compile_commands.json"; exit 1; }

tidy="$(command -v clang-tidy || command -v clang-tidy-14)"
echo "clang-tidy: ${#sources[@]} translation units, $(nproc) at a time"
# -Wshadow=local is GCC's; clang only needs to skip it. The count lines on stderr are noise.
status=0
printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$(nproc)" "$tidy" -p "$build" --config-file="$root/.clang-tidy" --quiet \
        --extra-arg=-Wno-unknown-warning-option 2> >(grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2) ||
    status=$?
wait
if [ "$status" -ne 0 ]; then
    echo "clang-tidy: warnings found (see above)"
    exit 1
fi
echo "clang-tidy: clean"
