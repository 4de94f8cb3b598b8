#!/usr/bin/env bash
# Builds the sanitized test build and runs every test (CTest), then lints the QML.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
TEST_DIR=${TEST_DIR:-build/test}

cmake -S . -B "$TEST_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_BUILD_TESTS=ON
cmake --build "$TEST_DIR" -j "$JOBS"
bash scripts/lint.sh

export QT_QPA_PLATFORM=offscreen
# Every test gets its own HOME from its fixture; this one only keeps stray writes out of the real HOME.
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
cd "$TEST_DIR"
ctest --output-on-failure -j "$JOBS" --timeout 300
