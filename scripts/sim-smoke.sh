#!/usr/bin/env bash
# Smoke checks of whole simulated matches: each mode twice with one seed (a crash, a hang or a line
# that differs between the two runs fails), then a windowed match under Xvfb whose screenshot must
# hold a picture.
set -euo pipefail
bin="${1:-build/app/ringblade}"
matches="${SIM_SMOKE_MATCHES:-2}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# The wall-clock figures are the only ones two runs of one seed may disagree on.
strip_wall() { sed -E 's/"(wall_ms|realtime_multiple)":[0-9.]+/"\1":0/g'; }

for mode in ffa teams tag; do
    echo "sim-smoke: $mode, $matches matches, twice"
    for run in 1 2; do
        if ! timeout 300 "$bin" sim --mode "$mode" --matches "$matches" --seed 7 --json \
            --data-dir "$data/$mode-$run" > "$data/$mode-$run.jsonl"; then
            echo "sim-smoke: $mode run $run failed or hung"
            exit 1
        fi
    done
    lines=$(wc -l < "$data/$mode-1.jsonl")
    if [ "$lines" -ne $((matches + 1)) ]; then
        echo "sim-smoke: $mode printed $lines lines, not $((matches + 1))"
        exit 1
    fi
    if ! diff <(strip_wall < "$data/$mode-1.jsonl") <(strip_wall < "$data/$mode-2.jsonl") > "$data/$mode.diff"; then
        echo "sim-smoke: two $mode runs of one seed differ:"
        head -c 2000 "$data/$mode.diff"
        exit 1
    fi
    tail -n 1 "$data/$mode-1.jsonl"
done

echo "sim-smoke: a windowed match under Xvfb, with a screenshot"
shot="$data/window.png"
timeout 300 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" --windowed --frames 600 --seed 7 --start ffa --data-dir "$data/window" --screenshot "$shot"
# An empty or blank frame compresses to almost nothing; a drawn arena does not.
size=$(stat -c %s "$shot" 2>/dev/null || echo 0)
if [ "$size" -lt 20000 ]; then
    echo "sim-smoke: the window's screenshot is missing or blank ($size bytes)"
    exit 1
fi
echo "sim-smoke: ok"
