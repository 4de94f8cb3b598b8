#!/usr/bin/env bash
# qmllint over every QML file of the client; fails on any warning.
set -euo pipefail
cd "$(dirname "$0")/.."
QMLLINT=${QMLLINT:-/usr/lib/qt6/bin/qmllint}
mapfile -t files < <(find src -name '*.qml' | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "lint: no QML files"
  exit 0
fi
import_args=()
for d in build/test build/release; do
  [ -d "$d/qml" ] && import_args+=(-I "$d/qml")
done
"$QMLLINT" "${import_args[@]}" "${files[@]}"
echo "lint: ${#files[@]} QML files clean"
