#!/usr/bin/env bash
# The 本机引擎 console while the host daemon floods its output: the real client
# against the development service under Xvfb (see console_bench.py), built
# and run the way the long-hall bench is.
set -euo pipefail
cd "$(dirname "$0")/../.."
BENCH_SCRIPT=bench/local_hosts/console_bench.py exec bash bench/hall/run.sh "$@"
