#!/usr/bin/env bash
# Runs every benchmark binary of a bench build and prints their reports.
set -euo pipefail
BENCH_DIR=${1:-build/bench}
export QT_QPA_PLATFORM=offscreen
for b in $(find "$BENCH_DIR/bench" -maxdepth 3 -type f -executable -name '*_bench' | sort); do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
echo "== startup"
bash bench/startup/run.sh "$BENCH_DIR"
