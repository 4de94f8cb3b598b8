#!/usr/bin/env bash
# The 本机引擎 console while the host daemon floods its output: the real client
# against the development service under Xvfb (see console_bench.py). Builds
# the client and the service of make run's build folder.
# Environment: DEV_DIR (build/dev), DEV_PORT (8787, for a folder not yet configured), JOBS.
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
exec /usr/bin/python3 bench/local_hosts/console_bench.py --dev-dir "$dir" "$@"
