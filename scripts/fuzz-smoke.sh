#!/usr/bin/env bash
# Builds the fuzz targets (clang 14 with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# in the build the test suite shares: scripts/sanitized-build.sh) and runs them side by side, one
# a core. Exits non-zero when one fails, keeping the failing input in build/sanitized/artifacts/.
#
# The default run is the one CI makes, and the same commit always gets the same verdict: each
# target first replays, one by one, every input kept in the repository (the byte-exact files of
# tests/fixtures and its seeds in fuzz/seeds/<target>, where the input of every finding goes
# with its mend), then tries a fixed number of mutations from a fixed random seed, starting from
# an empty corpus. The time limits only catch an input that hangs (a minute of wall-clock time):
# what is too much work is judged by processor time, and the code that waits by the clock is
# kept out of the coverage that steers the mutations, so a busy machine reaches the same inputs.
#
#   scripts/fuzz-smoke.sh                      replay, then FUZZ_RUNS mutations (default 3000)
#                                              from seed FUZZ_SEED (default 1)
#   scripts/fuzz-smoke.sh --seconds N          a developer's random run: replay, then N seconds
#                                              of mutations a target from a random seed
#   FUZZ_TARGETS="a b"   only these targets
#   FUZZ_JOBS=N          targets run side by side (default: one a core)
#   FUZZ_CORPUS=<folder> keeps the corpus that grows (one sub-folder per target) between runs
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=""
if [ "${1:-}" = "--seconds" ]; then
  seconds=${2:?"--seconds needs a number"}
elif [ -n "${1:-}" ]; then
  echo "usage: scripts/fuzz-smoke.sh [--seconds N]" >&2
  exit 2
fi
runs=${FUZZ_RUNS:-3000}
seed=${FUZZ_SEED:-1}

bash scripts/install-deps.sh
build=build/sanitized
SANITIZED_BUILD_JOBS=${FUZZ_BUILD_JOBS:-${SANITIZED_BUILD_JOBS:-}} bash scripts/sanitized-build.sh fuzz_targets

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=${FUZZ_CORPUS:-$work/corpus}
artifacts="$build/artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# target | dictionary | seed folders | largest allocation (MB) | memory (MB)
# The workbook readers run under a tight cap: what a file claims (part sizes, row numbers) must
# never decide an allocation.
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
  "plot_deconvolution_fuzz||fuzz/seeds/plot_deconvolution"
  "sequence_digest_fuzz||fuzz/seeds/sequence_digest"
  "search_profile_fuzz||fuzz/seeds/search_profile"
  "recent_files_fuzz|settings|fuzz/seeds/recent_files"
  "site_settings_fuzz|settings|fuzz/seeds/site_settings"
  "preference_files_fuzz|settings|fuzz/seeds/preference_files"
  "frequency_file_fuzz|frequency|fuzz/seeds/frequency_file"
  "lcms_series_fuzz|peak_list|fuzz/seeds/lcms_series"
  "standing_tof_fuzz|peak_list|fuzz/seeds/standing_tof"
  "worksheet_reader_fuzz|worksheet|fuzz/seeds/worksheet_reader|64|512"
  "xls_reader_fuzz||tests/fixtures/crafted_xls fuzz/seeds/xls_reader|64|512"
  "job_parameter_fuzz|job_parameter|fuzz/seeds/job_parameter"
  "daemon_state_fuzz||fuzz/seeds/daemon_state"
)

# One target: every kept input once, in a fixed order, then the mutations. Its verdict goes to
# $work/$target.result, its output to $work/$target.log; the run's outcome does not depend on what
# runs beside it.
run_target() {
  local target=$1 dict=$2 seeds=$3 malloc_mb=$4 rss_mb=$5
  local result="$work/$target.result" log="$work/$target.log"
  if [ ! -x "$build/fuzz/$target" ]; then
    echo "$target: not built" >"$result"
    return 1
  fi
  local args=(-timeout=60 -rss_limit_mb="${rss_mb:-2048}" -malloc_limit_mb="${malloc_mb:-${rss_mb:-2048}}"
        -artifact_prefix="$artifacts/$target-")
  local inputs
  mapfile -t inputs < <(find $seeds -type f | LC_ALL=C sort)
  if ! "$build/fuzz/$target" "${args[@]}" "${inputs[@]}" >"$log" 2>&1; then
    failed "$target" "on a kept input" "$log" >"$result"
    return 1
  fi

  mkdir -p "$corpus/$target"
  args+=(-max_len=8192)
  [ -n "$dict" ] && args+=(-dict="fuzz/dict/$dict.dict")
  local what
  if [ -n "$seconds" ]; then
    args+=(-max_total_time="$seconds")
    what="in $seconds s"
  else
    # The leak check between inputs and the corpus reloads go by the clock; without them the
    # mutations follow from the seed alone (leaks are still reported when the run ends).
    args+=(-seed="$seed" -runs="$runs" -detect_leaks=0 -reload=0)
    what="(seed $seed)"
  fi
  if "$build/fuzz/$target" "${args[@]}" "$corpus/$target" $seeds >"$log" 2>&1; then
    local done_runs
    done_runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
    echo "$target: replayed ${#inputs[@]} kept inputs, survived ${done_runs:-?} inputs $what" >"$result"
  else
    failed "$target" "while mutating $what" "$log" >"$result"
    return 1
  fi
}

failed() {
  echo "$1: FAILED $2 (input kept under $artifacts)"
  tail -n 60 "$3"
}

parallel=${FUZZ_JOBS:-$(nproc)}
names=()
for entry in "${targets[@]}"; do
  IFS='|' read -r target dict seeds malloc_mb rss_mb <<<"$entry"
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $target "* ]]; then
    continue
  fi
  names+=("$target")
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    wait -n || true
  done
  run_target "$target" "$dict" "$seeds" "$malloc_mb" "$rss_mb" &
done
wait || true

status=0
for target in "${names[@]}"; do
  cat "$work/$target.result"
  grep -q ": FAILED \|: not built" "$work/$target.result" && status=1
done
exit $status
