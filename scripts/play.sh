#!/usr/bin/env bash
# Builds Ringblade (installing missing Debian packages first) and starts the game.
# Extra arguments go to the game: scripts/play.sh --start ffa
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGBLADE_TESTS=OFF -DRINGBLADE_BENCH=OFF >/dev/null
cmake --build "$root/build" --target ringblade -j"$(nproc)"
exec "$root/build/app/ringblade" "$@"
