#!/usr/bin/env bash
# Builds the fuzz targets (clang 14 with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each one for a bounded time, starting from the byte-exact files of tests/fixtures and
# the seeds in fuzz/seeds. Prints how many inputs each target survived; exits non-zero when one
# fails, keeping the failing input in build/fuzz/artifacts/.
#
#   scripts/fuzz-smoke.sh [seconds per target]     default 4
#   FUZZ_CORPUS=<folder>  keeps the corpus that grows (one sub-folder per target) between runs
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${1:-4}
build=build/fuzz
# -O1 with line tables only: quick to compile, fast enough to fuzz, and stack traces with lines.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DVANTORIX_FUZZ=ON -DVANTORIX_TESTS=OFF -DVANTORIX_BENCH=OFF >/dev/null
# CI has the machine to itself; elsewhere leave cores to the others.
jobs=${FUZZ_BUILD_JOBS:-$([ "${CI:-}" = true ] && nproc || echo 3)}
cmake --build "$build" --target fuzz_targets -j "$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=${FUZZ_CORPUS:-$work/corpus}
artifacts="$build/artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# target | dictionary | seed folders
targets=(
  "quarn_reader_fuzz|quarn|tests/fixtures"
  "quarn_archive_fuzz|zip|tests/fixtures"
  "archiver_fuzz|zip|tests/fixtures"
  "unzip_fuzz|zip|tests/fixtures"
  "excite_script_fuzz|quarn|tests/fixtures"
  "chirp_script_fuzz|quarn|tests/fixtures fuzz/seeds/chirp_script"
  "phase_file_fuzz|quarn|tests/fixtures fuzz/seeds/phase_file"
  "experiment_script_fuzz|experiment_script|fuzz/seeds/experiment_script"
  "panel_state_fuzz||fuzz/seeds/panel_state"
  "peak_list_text_fuzz|peak_list|tests/fixtures fuzz/seeds/peak_list_text"
  "odyssey_reader_fuzz|odyssey|tests/fixtures"
  "wox_reader_fuzz||tests/fixtures"
  "brunto_reader_fuzz||tests/fixtures"
  "bruker_reader_fuzz|bruker|fuzz/seeds/bruker_reader"
  "thrash_peak_list_fuzz||fuzz/seeds/thrash_peak_list"
  "thrash_sequence_fuzz||fuzz/seeds/thrash_sequence"
  "search_profile_fuzz||fuzz/seeds/search_profile"
  "recent_files_fuzz|settings|fuzz/seeds/recent_files"
  "site_settings_fuzz|settings|fuzz/seeds/site_settings"
  "preference_files_fuzz|settings|fuzz/seeds/preference_files"
  "frequency_file_fuzz|frequency|fuzz/seeds/frequency_file"
  "lcms_series_fuzz|peak_list|fuzz/seeds/lcms_series"
  "standing_tof_fuzz|peak_list|fuzz/seeds/standing_tof"
  "worksheet_reader_fuzz|worksheet|fuzz/seeds/worksheet_reader"
  "job_parameter_fuzz|job_parameter|fuzz/seeds/job_parameter"
)
status=0
for entry in "${targets[@]}"; do
  IFS='|' read -r target dict seeds <<<"$entry"
  if [ ! -x "$build/fuzz/$target" ]; then
    echo "$target: not built"
    status=1
    continue
  fi
  mkdir -p "$corpus/$target"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192
        -artifact_prefix="$artifacts/$target-")
  [ -n "$dict" ] && args+=(-dict="fuzz/dict/$dict.dict")
  log="$work/$target.log"
  if "$build/fuzz/$target" "${args[@]}" "$corpus/$target" $seeds >"$log" 2>&1; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
    echo "$target: survived ${runs:-?} inputs in ${seconds} s"
  else
    echo "$target: FAILED (input kept under $artifacts)"
    tail -n 60 "$log"
    status=1
  fi
done
exit $status
