#!/usr/bin/env bash
# The long-hall benchmark: the real client against the development service
# with a long demo hall, under Xvfb with the accessibility bridge on (see
# hall_bench.py). Builds the client and the service of make run's build folder.
#   bench/hall/run.sh [hall_bench.py options]      e.g. --messages 2000
# Environment: DEV_DIR (build/dev), DEV_PORT (8787, for a folder not yet configured), JOBS, BENCH_SCRIPT
# (another bench of the real client run the same way, e.g. bench/local_hosts/console_bench.py).
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${DEV_DIR:-build/dev}
port=${DEV_PORT:-8787}
JOBS=${JOBS:-6}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=ON \
    -DAPI_BASE="http://127.0.0.2:$port/api/v1"
fi
cmake --build "$dir" -j "$JOBS" --target orvane_client orvane_fake_service_app
exec /usr/bin/python3 "${BENCH_SCRIPT:-bench/hall/hall_bench.py}" --dev-dir "$dir" "$@"
