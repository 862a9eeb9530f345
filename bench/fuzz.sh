#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on its corpus.
# Usage: bench/fuzz.sh [seconds per target, default 300]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVANTORIX_FUZZ=ON -DVANTORIX_TESTS=OFF -DVANTORIX_BENCH=OFF
targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')
cmake --build build/fuzz -j3 --target $targets
for t in $targets; do
    name=${t%_fuzz}
    work=$(mktemp -d)
    cp -r "fuzz/corpus/$name/." "$work/"
    dict=()
    [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
    "build/fuzz/fuzz/$t" -max_total_time="$seconds" -max_len=4096 "${dict[@]}" "$work"
    rm -rf "$work"
done
