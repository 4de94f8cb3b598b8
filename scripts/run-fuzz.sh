#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang 14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs them, all at once.
#
#   scripts/run-fuzz.sh --short       each target over its seed corpus, then 20 s
#                                     of fuzzing (the test run calls this)
#   scripts/run-fuzz.sh [--seconds N] each target for N seconds (default 180),
#                                     growing a kept corpus in build/fuzz/corpus
#
# A target that finds a crash, a leak, undefined behaviour, a time-out or a
# broken property leaves its input in build/fuzz/artifacts and the script fails.
# The last lines give the executions per target.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"
CXX="${FUZZ_CXX:-clang++-14}"
BUILD_JOBS="${FUZZ_BUILD_JOBS:-$(nproc)}"
SECONDS_EACH=180
SHORT=0

while [ $# -gt 0 ]; do
  case "$1" in
    --short) SHORT=1; SECONDS_EACH=20 ;;
    --seconds) SECONDS_EACH="$2"; shift ;;
    *) echo "run-fuzz: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

if ! command -v "$CXX" >/dev/null; then
  echo "run-fuzz: $CXX not found (scripts/install-deps.sh installs clang-14 and libclang-rt-14-dev)" >&2
  exit 1
fi

cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE= >/dev/null
cmake --build "$BUILD" -j "$BUILD_JOBS"

TARGETS=(realtime_decoder json_readers offline_cache ui_prefs redact redact_large attachment_index task_events)
mkdir -p "$BUILD/logs" "$BUILD/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

declare -A PIDS
for t in "${TARGETS[@]}"; do
  if [ "$SHORT" = 1 ]; then
    # New inputs of a short run are not kept: each run starts from the seeds.
    work="$BUILD/short-corpus/$t"
    rm -rf "$work"
  else
    work="$BUILD/corpus/$t"
  fi
  mkdir -p "$work"
  "$BUILD/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=3072 -max_len=8192 \
    -dict="$ROOT/fuzz/dict/$t.dict" -artifact_prefix="$BUILD/artifacts/$t-" -print_final_stats=1 \
    "$work" "$ROOT/fuzz/corpus/$t" >"$BUILD/logs/$t.log" 2>&1 &
  PIDS[$t]=$!
done

failed=0
for t in "${TARGETS[@]}"; do
  if ! wait "${PIDS[$t]}"; then
    failed=1
    echo "run-fuzz: $t FAILED; the end of its log ($BUILD/logs/$t.log):" >&2
    tail -n 40 "$BUILD/logs/$t.log" >&2
  fi
done

echo "run-fuzz: executions per target (${SECONDS_EACH}s each):"
for t in "${TARGETS[@]}"; do
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$BUILD/logs/$t.log" | awk '{print $2}' | tail -n 1)"
  printf '  %-18s %s\n' "$t" "${runs:-?}"
done
exit "$failed"
