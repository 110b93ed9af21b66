#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the arguments given.
# Without a display (no $DISPLAY and no $WAYLAND_DISPLAY) and without arguments it plays the
# first three levels by itself headless, writing out/levels/level-NNNN.png of each solved board
# and out/screenshot.png of the last frame, and keeping its data in out/data.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

cmake -S . -B build -G Ninja >/dev/null
cmake --build build

args=("$@")
if [ ${#args[@]} -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  mkdir -p out
  args=(--headless --autoplay 3 --screenshot-dir out/levels --screenshot out/screenshot.png --data-dir out/data)
fi
exec build/app/pipe-puzzle "${args[@]}"
