#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest:
# a normal build, an address+undefined sanitizer build, and a thread-sanitizer build
# of the concurrency tests. `./test.sh --quick` runs the normal build only.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc)
build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${1:-}" != "--quick" ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  build build-asan -DSANITIZE=address
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  cmake -S . -B build-tsan -G Ninja -DSANITIZE=thread >/dev/null
  cmake --build build-tsan -j "$jobs" --target concurrency_tests
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L concurrency
fi
