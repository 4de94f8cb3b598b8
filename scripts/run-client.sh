#!/usr/bin/env bash
# make run: the client built against the development service, with that service
# running beside it (its console shows requests and the codes a real service
# would mail, and takes the lines approval, question, plan and remind). With API_BASE
# set (the production setting, https://…/api/v1) it builds the release client
# against that service and starts no service.
#
#   scripts/run-client.sh [OPT…]                development service + client (build/dev), OPT…
#                                               passed on to the service (make run FAKE_ARGS=…)
#   scripts/run-client.sh --service-only [OPT…] the development service alone (make fake-service),
#                                               OPT… passed on to it (see its --help)
#   scripts/run-client.sh --client-only         the client alone (make client), against the
#                                               development service already running
#   API_BASE=https://… scripts/run-client.sh    release client only (build/release)
#
# Environment: DEV_DIR (build/dev), DEV_PORT (8787), BUILD_DIR (build/release), JOBS;
# ORVANE_CLIENT_WRAPPER, a command --client-only starts the client under (bench/link_order/record.py: callgrind).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/private-notifications.sh
source scripts/private-notifications.sh
JOBS=${JOBS:-$(nproc)}
args=("$@")
mode=both
case "${1:-}" in
  --service-only) mode=service; shift ;;
  --client-only) mode=client; shift ;;
esac

# Configures a build folder only when it has no build files yet or was set up
# for another service address: re-running CMake costs many seconds at every
# start, and the build runs it again by itself when a CMake file has changed.
configure() { # configure DIR API_BASE CMAKE_OPTION…
  local dir=$1 base=$2
  shift 2
  if [ -f "$dir/build.ninja" ] && grep -qxF "API_BASE:STRING=$base" "$dir/CMakeCache.txt" 2>/dev/null; then
    return 0
  fi
  cmake -S . -B "$dir" -G Ninja "$@" -DAPI_BASE="$base"
}

if [[ -n "${API_BASE:-}" ]]; then
  if [[ "$API_BASE" != https://* ]]; then
    echo "API_BASE must be an https:// address for a release build (got $API_BASE)" >&2
    exit 2
  fi
  dir=${BUILD_DIR:-build/release}
  configure "$dir" "$API_BASE" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=OFF
  cmake --build "$dir" -j "$JOBS" --target orvane_client
  exec "$dir/src/orvane-client"
fi

dir=${DEV_DIR:-build/dev}
host=127.0.0.2 # the client refuses 127.0.0.1 and localhost
port=${DEV_PORT:-8787}
service_bin=$dir/tools/fake-service/orvane-fake-service
# The service writes the demo on-device bot's credential (its model provider's
# port is new at every start) once its demo data is made; the client reads it
# at start-up.
demo_credential=$dir/local-direct-demo.json
service_args=(--host "$host" --port "$port" --accounts "$dir/fake-service-accounts.json"
  --local-direct-demo "$demo_credential")

answers() { (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; }

# A dozen photos for 相册标注 in the build tree (made once; ImageMagick, and
# one HEIC by libheif's encoder): the hub opens the folder while the client
# has no folder of its own stored.
photo_demo() {
  local folder=$1 i sky ground sun
  local skies=("#7fb2ff" "#9ad0ec" "#f6b38e" "#b9a5e8" "#86d3b5" "#ffcf7a")
  local grounds=("#2f4858" "#3d5a40" "#6b3e26" "#33335c" "#1f4d4a" "#5c3d2e")
  if [ "$(ls "$folder" 2>/dev/null | wc -l)" -ge 12 ]; then
    return 0
  fi
  mkdir -p "$folder"
  for i in $(seq 0 11); do
    sky=${skies[$((i % 6))]}
    ground=${grounds[$(((i * 5) % 6))]}
    sun=$((300 + (i * 97) % 1000))
    if [ "$i" = 11 ]; then
      convert -size 1600x1200 "gradient:$sky-#fff1dc" -fill "#fff3c4" -draw "circle $sun,380 $sun,500" \
        -fill "$ground" -draw "polygon 0,1200 0,860 520,700 1040,900 1600,760 1600,1200" "$folder/tmp.png"
      heif-enc -q 70 -o "$folder/IMG_2411.heic" "$folder/tmp.png" >/dev/null
      rm -f "$folder/tmp.png"
    else
      convert -size 1600x1200 "gradient:$sky-#fff1dc" -fill "#fff3c4" -draw "circle $sun,380 $sun,500" \
        -fill "$ground" -draw "polygon 0,1200 0,860 520,700 1040,900 1600,760 1600,1200" \
        -quality 85 "$folder/IMG_$((2400 + i)).jpg"
    fi
    touch -d "-$((i * 7)) minutes" "$folder"/IMG_$((2400 + i)).*
  done
}

if [ "${ORVANE_RUN_SESSION:-}" != 1 ]; then
  # The client and the development service only, not the test tree.
  configure "$dir" "http://$host:$port/api/v1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=ON
  case $mode in
    service) targets=(orvane_fake_service_app) ;;
    client) targets=(orvane_client) ;;
    *) targets=(orvane_client orvane_fake_service_app) ;;
  esac
  cmake --build "$dir" -j "$JOBS" --target "${targets[@]}"
  if [ "$mode" = service ]; then
    rm -f "$demo_credential"
    # In the foreground, on this terminal: its console reads the lines typed here.
    exec "$service_bin" "${service_args[@]}" "$@"
  fi
  if [ "$mode" = client ] && ! answers; then
    echo "no development service answers on $host:$port: start it with make fake-service (in another terminal," \
      "with the same DEV_PORT)" >&2
    exit 1
  fi
  # shellcheck source=scripts/private-keyring.sh
  source scripts/private-keyring.sh
  if ! desktop_keyring_unlocked; then
    # No open keyring on this desktop (or no desktop): storing the session would
    # make the keyring daemon ask for a password over the sign-in form. Run on a
    # private session bus with an open keyring of our own, kept in $dir/keyring
    # so that a restart finds the stored session.
    exec env ORVANE_RUN_SESSION=1 dbus-run-session -- bash "$PWD/scripts/run-client.sh" "${args[@]}"
  fi
else
  # shellcheck source=scripts/private-keyring.sh
  source scripts/private-keyring.sh
  case $dir in /*) keyring=$dir/keyring ;; *) keyring=$PWD/$dir/keyring ;; esac
  mkdir -p -m 700 "$keyring"
  start_private_keyring "$keyring/data" "$keyring/run" "$keyring/daemon.log" || exit 1
  start_private_notifications "$dir/dunst.log"
fi

# 本机引擎 runs the project's stand-in host daemon (there is no real one to
# bundle): Debian's Node and tools/fake-host-daemon.
host_daemon=(env "ORVANE_NODE_BIN=$(command -v node || echo node)"
  "ORVANE_LOCAL_BRIDGE_ENTRY=$PWD/tools/fake-host-daemon/index.js"
  "ORVANE_MCP_ENTRY=$PWD/tools/fake-host-daemon/mcp-server.js")

case $dir in /*) photos=$dir/photo-annotate-demo ;; *) photos=$PWD/$dir/photo-annotate-demo ;; esac
photo_demo "$photos"
echo "相册标注 demo folder: $photos"
export ORVANE_PHOTO_ANNOTATE_DEMO=$photos

if [ "$mode" = client ]; then
  trap 'stop_private_notifications; stop_private_keyring' EXIT INT TERM
  [ -s "$demo_credential" ] || echo "no demo on-device bot credential: the demo hall's 本机助手 will not answer" >&2
  ORVANE_LOCAL_DIRECT_DEMO="$demo_credential" "${host_daemon[@]}" ${ORVANE_CLIENT_WRAPPER:-} "$dir/src/orvane-client"
  exit
fi

rm -f "$demo_credential"
# An asynchronous command of a script reads /dev/null unless told otherwise:
# the service's console takes its input from this terminal.
"$service_bin" "${service_args[@]}" "$@" <&0 &
service=$!
trap 'kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true; stop_private_notifications; stop_private_keyring' EXIT INT TERM

# Wait until it listens and has written the demo credential (or has given up,
# e.g. on a port in use).
listening=0
for _ in $(seq 100); do
  if ! kill -0 "$service" 2>/dev/null; then
    echo "the development service did not start (is port $port in use? DEV_PORT=… picks another)" >&2
    exit 1
  fi
  if [ "$listening" = 0 ] && answers; then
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

ORVANE_LOCAL_DIRECT_DEMO="$demo_credential" "${host_daemon[@]}" "$dir/src/orvane-client"
