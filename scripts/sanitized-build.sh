#!/usr/bin/env bash
# Configures and builds the one sanitized build that the test suite and the fuzz targets share:
# clang 14 with AddressSanitizer and UndefinedBehaviorSanitizer, the programs' code instrumented
# for libFuzzer's coverage at -O1 with line tables (quick to compile, fast enough for the number
# crunching tests and for fuzzing, stack traces with lines; assertions stay on); the test
# programs' own sources unoptimised and without coverage.
#
#   scripts/sanitized-build.sh [targets...]    builds the named targets (default: all)
#   SANITIZED_BUILD_JOBS=N                      compile jobs (default: one a core in CI, else 3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/sanitized
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DVANTORIX_SANITIZE=ON -DVANTORIX_FUZZ=ON -DVANTORIX_BENCH=OFF >/dev/null
# CI has the machine to itself; elsewhere leave cores to the others.
jobs=${SANITIZED_BUILD_JOBS:-$([ "${CI:-}" = true ] && nproc || echo 3)}
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" "${targets[@]}" -j "$jobs"
