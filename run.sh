#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the arguments given.
# Without a display (no $DISPLAY and no $WAYLAND_DISPLAY) and without arguments it runs
# headless for 180 frames and writes out/screenshot.png, keeping its data in out/data.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

cmake -S . -B build -G Ninja >/dev/null
cmake --build build

args=("$@")
if [ ${#args[@]} -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  mkdir -p out
  args=(--headless --frames 180 --screenshot out/screenshot.png --data-dir out/data)
fi
exec build/app/pipe-puzzle "${args[@]}"
