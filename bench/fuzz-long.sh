#!/usr/bin/env bash
# The long fuzz run: every fuzz target for the given time (default 10 minutes each), with a
# corpus kept in build/sanitized/corpus so that each run goes on from where the last one stopped.
#
#   bench/fuzz-long.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
export FUZZ_CORPUS=${FUZZ_CORPUS:-$PWD/build/sanitized/corpus}
exec bash scripts/fuzz-smoke.sh --seconds "${1:-600}"
