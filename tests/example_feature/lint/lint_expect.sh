#!/usr/bin/env bash
# lint_expect.sh <qmllint> <qml import dir> <file> pass|fail [expected text]
set -uo pipefail
out=$("$1" --bare -I "$2" -I /usr/lib/x86_64-linux-gnu/qt6/qml "$3" 2>&1)
rc=$?
echo "$out"
if [ "$4" = pass ]; then
  [ $rc -eq 0 ] || { echo "expected a clean lint"; exit 1; }
else
  [ $rc -ne 0 ] || { echo "expected the lint to fail"; exit 1; }
  grep -qF "$5" <<<"$out" || { echo "expected: $5"; exit 1; }
fi
