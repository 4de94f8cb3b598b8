#!/usr/bin/env bash
# Runs every benchmark binary of a bench build, prints their reports and ends
# with one table of every figure against its target and bench/baseline.json.
#   ORVANE_BENCH_ONLY=<regex>  run only the binaries whose name matches
#   ORVANE_BENCH_RECORD=1      write this run's figures as the new baseline
#   ORVANE_HALL_ARGS="…"       options of the long-hall bench (bench/hall), e.g. "--messages 2000"
set -euo pipefail
BENCH_DIR=${1:-build/bench}
export QT_QPA_PLATFORM=offscreen
RESULTS=$(mktemp -d)
trap 'rm -rf "$RESULTS"' EXIT
export ORVANE_BENCH_RESULTS=$RESULTS
for b in $(find "$BENCH_DIR/bench" -maxdepth 3 -type f -executable -name '*_bench' | sort); do
  name=$(basename "$b")
  if [[ -n "${ORVANE_BENCH_ONLY:-}" && ! "$name" =~ ${ORVANE_BENCH_ONLY} ]]; then
    continue
  fi
  echo "== $name"
  "$b" --benchmark_counters_tabular=true || echo "!! $name failed ($?)"
done
if [[ -z "${ORVANE_BENCH_ONLY:-}" ]]; then
  echo "== startup"
  bash bench/startup/run.sh "$BENCH_DIR" || echo "!! startup failed ($?)"
fi
# The real client with a long hall (make run's build folder, against the development service).
if [[ -z "${ORVANE_BENCH_ONLY:-}" || hall =~ ${ORVANE_BENCH_ONLY} ]]; then
  echo "== hall"
  bash bench/hall/run.sh ${ORVANE_HALL_ARGS:-} || echo "!! hall failed ($?)"
fi
if [[ -z "${ORVANE_BENCH_ONLY:-}" || console =~ ${ORVANE_BENCH_ONLY} ]]; then
  echo "== local host console"
  bash bench/local_hosts/run.sh || echo "!! local host console failed ($?)"
fi
python3 bench/report_table.py "$RESULTS" bench/baseline.json ${ORVANE_BENCH_RECORD:+--record}
