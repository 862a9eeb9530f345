#!/usr/bin/env bash
# Builds the tests of the code that runs on several threads (batch runs, the unattended jobs'
# files, the phase seeker, the worker pool and the parallel passes) under ThreadSanitizer and
# runs them. A build of its own, small: the Qt-free core and those tests, at -O1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DVANTORIX_TSAN=ON -DVANTORIX_BENCH=OFF >/dev/null
# CI has the machine to itself; elsewhere leave cores to the others.
jobs=${TSAN_BUILD_JOBS:-$([ "${CI:-}" = true ] && nproc || echo 3)}
cmake --build "$build" --target vantorix_tsan_tests -j "$jobs"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
