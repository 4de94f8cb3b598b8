#!/usr/bin/env bash
# make run: the client built against the development service, with that service
# running beside it (its console shows requests and the codes a real service
# would mail). With API_BASE set (the production setting, https://…/api/v1) it
# builds the release client against that service and starts no service.
#
#   scripts/run-client.sh                     development service + client (build/dev)
#   API_BASE=https://… scripts/run-client.sh  release client only (build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}

if [[ -n "${API_BASE:-}" ]]; then
  if [[ "$API_BASE" != https://* ]]; then
    echo "API_BASE must be an https:// address for a release build (got $API_BASE)" >&2
    exit 2
  fi
  dir=${BUILD_DIR:-build/release}
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=OFF -DAPI_BASE="$API_BASE"
  cmake --build "$dir" -j "$JOBS" --target orvane_client
  exec "$dir/src/orvane-client"
fi

dir=${DEV_DIR:-build/dev}
host=127.0.0.2 # the client refuses 127.0.0.1 and localhost
port=${DEV_PORT:-8787}
# shellcheck source=scripts/private-keyring.sh
source scripts/private-keyring.sh
if [ "${ORVANE_RUN_SESSION:-}" != 1 ]; then
  # The client and the development service only, not the test tree.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=ON \
    -DAPI_BASE="http://$host:$port/api/v1"
  cmake --build "$dir" -j "$JOBS" --target orvane_client orvane_fake_service_app
  if ! desktop_keyring_unlocked; then
    # No open keyring on this desktop (or no desktop): storing the session would
    # make the keyring daemon ask for a password over the sign-in form. Run on a
    # private session bus with an open keyring of our own, kept in $dir/keyring
    # so that a restart finds the stored session.
    exec env ORVANE_RUN_SESSION=1 dbus-run-session -- bash "$PWD/scripts/run-client.sh" "$@"
  fi
fi
if [ "${ORVANE_RUN_SESSION:-}" = 1 ]; then
  case $dir in /*) keyring=$dir/keyring ;; *) keyring=$PWD/$dir/keyring ;; esac
  mkdir -p -m 700 "$keyring"
  start_private_keyring "$keyring/data" "$keyring/run" "$keyring/daemon.log" || exit 1
fi

# The service writes the demo on-device bot's credential (its model provider's
# port is new at every start) once its demo data is made; the client reads it
# at start-up, so it starts only when this run's file is there.
demo_credential=$dir/local-direct-demo.json
rm -f "$demo_credential"
"$dir/tools/fake-service/orvane-fake-service" --host "$host" --port "$port" \
  --accounts "$dir/fake-service-accounts.json" --local-direct-demo "$demo_credential" &
service=$!
trap 'kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true; stop_private_keyring' EXIT INT TERM

# Wait until it listens and has written the demo credential (or has given up,
# e.g. on a port in use).
listening=0
for _ in $(seq 100); do
  if ! kill -0 "$service" 2>/dev/null; then
    echo "the development service did not start (is port $port in use? DEV_PORT=… picks another)" >&2
    exit 1
  fi
  if [ "$listening" = 0 ] && (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; then
    listening=1
  fi
  if [ "$listening" = 1 ] && [ -s "$demo_credential" ]; then
    break
  fi
  sleep 0.1
done
if [ "$listening" = 0 ]; then
  echo "the development service does not answer on $host:$port" >&2
  exit 1
fi
[ -s "$demo_credential" ] || echo "no demo on-device bot credential: the demo hall's 本机助手 will not answer" >&2

ORVANE_LOCAL_DIRECT_DEMO="$demo_credential" "$dir/src/orvane-client"
