#!/usr/bin/env bash
# QML gates over the test build: qmllint over every QML module's files with
# the modules' own type information (typed access: a misspelt property or
# type fails), then the ahead-of-time check of the feature pages; last, the
# client's sources through clang syntax-only (scripts/check-clang.sh: the
# macOS build's compiler), unless LINT_CLANG=0. The test run (run-tests.sh)
# leaves the clang pass out: it takes about 29 minutes of CPU time (3¼
# minutes on 15 cores, about 4 on 8), too much for a cold CI run's budget.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/test}
if [ ! -f "$BUILD/build.ninja" ]; then
  echo "lint: configure $BUILD first (make test does)" >&2
  exit 1
fi
# Files outside every module would escape the lint: refuse them.
mapfile -t loose < <(find src -name '*.qml' | while read -r f; do
  grep -qF "$PWD/$f" "$BUILD/build.ninja" || echo "$f"
done)
if [ ${#loose[@]} -gt 0 ]; then
  printf 'lint: QML file in no module: %s\n' "${loose[@]}" >&2
  exit 1
fi
cmake --build "$BUILD" --target all_qmllint
echo "lint: qmllint clean"
bash scripts/check-aot.sh "$BUILD"
if [ "${LINT_CLANG:-1}" != 0 ]; then
  bash scripts/check-clang.sh
fi
