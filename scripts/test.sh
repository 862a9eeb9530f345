#!/usr/bin/env bash
# Installs the dependencies, builds the test build (AddressSanitizer and
# UndefinedBehaviorSanitizer; the build the fuzz targets share, see scripts/sanitized-build.sh)
# and runs the whole test suite headlessly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
SANITIZED_BUILD_JOBS=${SANITIZED_BUILD_JOBS:-$(nproc)} bash scripts/sanitized-build.sh
# The tests get a home folder of their own: the unattended daemon makes its job folders and
# writes its log under the user's home when it starts.
mkdir -p "$tmp/home"
HOME="$tmp/home" ctest --test-dir build/sanitized --output-on-failure -j "$(nproc)"
