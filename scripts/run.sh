#!/usr/bin/env bash
# Builds Vantorix Analysis in Release (the program and the programs it starts: tracepad, the
# archiver vantorix-zip, the plan-measuring vantorix-fft-measure and the ".xls" reading
# vantorix-xls-read, no tests or benchmarks) and starts it. The packages are checked and the
# build configured only on the first start and when the dependency script changed; later starts
# only let ninja confirm nothing is stale.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/app
stamp="$build/.dependencies-checked"
deps_sum=$(sha256sum scripts/install-deps.sh | cut -d' ' -f1)
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$deps_sum" ]; then
  bash scripts/install-deps.sh
  mkdir -p "$build"
  echo "$deps_sum" > "$stamp"
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTORIX_TESTS=OFF -DVANTORIX_BENCH=OFF
fi
cmake --build "$build" --target vantorix-analysis tracepad vantorix-zip vantorix-fft-measure vantorix-xls-read
# Qt keeps its per-session files in XDG_RUNTIME_DIR; a login without one (a bare terminal, a
# container) gets a private folder of its own.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -w "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
exec "$build/analysis/vantorix-analysis" "$@"
