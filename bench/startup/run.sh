#!/usr/bin/env bash
# The start-up benchmark: our client against Nheko and the qml floor under one
# Xvfb display (see startup_bench.py). Installs what it needs from Debian.
#   bench/startup/run.sh <bench build dir> [startup_bench.py options]
set -euo pipefail
BENCH_DIR=${1:-build/bench}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v nheko >/dev/null || need+=(nheko)
[[ -x /usr/lib/qt6/bin/qml ]] || need+=(qml-qt6 qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript)
[[ -f /usr/include/X11/extensions/Xdamage.h ]] || need+=(libxdamage-dev)
if ((${#need[@]})); then
  sudo=; [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
client="$BENCH_DIR/src/orvane-client"
[[ -x "$client" ]] || { echo "no client at $client: build the bench build first (make bench)" >&2; exit 1; }
# Debian's own interpreter: the session subject drives the client through its accessibility bindings.
exec /usr/bin/python3 "$here/startup_bench.py" --client "$client" "$@"
