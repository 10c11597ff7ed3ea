#!/usr/bin/env bash
# Smoke runs of a built game binary: headless, and in a real window under Xvfb.
set -euo pipefail
bin="${1:-build/app/ringblade}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
echo "smoke: headless 600 frames"
"$bin" --headless --frames 600 --seed 1 --data-dir "$data/headless"
echo "smoke: a seeded headless match twice, with a screenshot"
one=$("$bin" --headless --frames 300 --seed 7 --start ffa --data-dir "$data/match1" --screenshot "$data/match.png" 2>&1 | grep "run ended")
two=$("$bin" --headless --frames 300 --seed 7 --start ffa --data-dir "$data/match2" 2>&1 | grep "run ended")
echo "$one"
[ "$one" = "$two" ] || { echo "smoke: seeded runs differ: $two"; exit 1; }
[ -s "$data/match.png" ] || { echo "smoke: no screenshot"; exit 1; }
echo "smoke: window 120 frames under Xvfb"
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --frames 120 --data-dir "$data/window"
echo "smoke: ok"
