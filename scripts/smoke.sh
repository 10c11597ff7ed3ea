#!/usr/bin/env bash
# Smoke runs of a built game binary: headless, and in a real window under Xvfb.
set -euo pipefail
bin="${1:-build/app/ringblade}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
echo "smoke: headless 600 frames"
"$bin" --headless --frames 600 --seed 1 --data-dir "$data/headless"
echo "smoke: window 120 frames under Xvfb"
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --frames 120 --data-dir "$data/window"
echo "smoke: ok"
