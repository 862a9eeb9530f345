#!/usr/bin/env bash
# Installs the dependencies, builds Vantorix Analysis in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release
exec build/release/analysis/vantorix-analysis
