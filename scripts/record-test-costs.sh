#!/usr/bin/env bash
# Keeps the test build's record of how long each test took (CTest's cost
# data, written by every ctest run) as tests/ctest-costs.txt, which
# scripts/run-tests.sh gives a fresh build so that the longest tests start
# first. Run it after a full test run: scripts/record-test-costs.sh [TEST_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
TEST_DIR=${1:-build/test}
costs="$TEST_DIR/Testing/Temporary/CTestCostData.txt"
[ -f "$costs" ] || { echo "record-test-costs: no $costs (run the tests first)" >&2; exit 1; }
# Only the costs: the list of failed tests after "---" is this run's own.
sed '/^---$/,$d' "$costs" | sort >tests/ctest-costs.txt
echo "record-test-costs: $(wc -l <tests/ctest-costs.txt) tests in tests/ctest-costs.txt"
