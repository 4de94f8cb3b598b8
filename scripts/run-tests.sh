#!/usr/bin/env bash
# Builds the sanitized test build and runs every test (CTest), then lints the QML.
#
# The tests run on a private D-Bus session bus with a gnome-keyring Secret
# Service of their own (an empty, unlocked "login" keyring in the temporary
# HOME), so that the keychain tests use a real keychain and never the user's.
# With a session bus already present (a desktop), that bus is used as it is.
#
# Environment: JOBS, TEST_DIR, CTEST_ARGS (extra ctest arguments, e.g.
# CTEST_ARGS="-R keychain"), BUILD_TARGETS (build only these targets instead
# of everything and skip the QML lint and the fuzz runs, e.g. BUILD_TARGETS="orvane_keychain_tests"),
# ORVANE_SKIP_FUZZ=1 (no fuzz runs).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
TEST_DIR=${TEST_DIR:-build/test}

if [ "${ORVANE_TEST_SESSION:-}" != 1 ]; then
  # Rules that need no build come first.
  bash scripts/check-format.sh
  python3 scripts/check-coroutines.py
  python3 scripts/check-kit-controls.py
  python3 scripts/check-pattern.py
  # The public model SDKs that the on-device model client is checked against (test oracles only).
  if [ -f tests/oracles/local_direct/package-lock.json ] && [ ! -d tests/oracles/local_direct/node_modules ] && command -v npm >/dev/null; then
    (cd tests/oracles/local_direct && npm ci --no-audit --no-fund --ignore-scripts)
  fi
  cmake -S . -B "$TEST_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_SHARED_LIBS=ON -DORVANE_BUILD_TESTS=ON -DORVANE_WERROR=ON
  if [ -n "${BUILD_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$TEST_DIR" -j "$JOBS" --target $BUILD_TARGETS
  else
    cmake --build "$TEST_DIR" -j "$JOBS"
    # The lint needs the QML type information of the full build. Its clang
    # pass is make lint's: it would add minutes to a cold run.
    BUILD="$TEST_DIR" LINT_CLANG=0 bash scripts/lint.sh
  fi

  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    # Run the tests again inside a private session bus that ends with them.
    exec env ORVANE_TEST_SESSION=1 dbus-run-session -- bash "$PWD/scripts/run-tests.sh" "$@"
  fi
fi

export QT_QPA_PLATFORM=offscreen
# Every test gets its own HOME from its fixture; this one only keeps stray writes out of the real HOME.
export HOME="$(mktemp -d)"
# shellcheck source=scripts/private-keyring.sh
source "$PWD/scripts/private-keyring.sh"
cleanup() {
  stop_private_keyring
  rm -rf "$HOME"
}
trap cleanup EXIT

if [ "${ORVANE_TEST_SESSION:-}" = 1 ]; then
  # Our own bus: give it a Secret Service with an unlocked default collection,
  # its folders in the temporary HOME.
  start_private_keyring "$HOME/.local/share" "$HOME/run" "$HOME/keyring.log" || exit 1
  # The keychain tests must run here, not skip.
  export ORVANE_REQUIRE_SECRET_SERVICE=1
fi

if [ -z "${BUILD_TARGETS:-}" ] && [ "${ORVANE_SKIP_FUZZ:-}" != 1 ]; then
  # The fuzz targets over their corpora plus a short run each (clang, its own build).
  bash scripts/run-fuzz.sh --short
fi

ROOT=$PWD
cd "$TEST_DIR"
# A fresh build has no record of how long each test takes, and CTest then
# starts them in the order they were declared: the few that take a minute or
# two may start last and leave every other core idle at the end. The kept
# record (refreshed by scripts/record-test-costs.sh) lets it start them first.
if [ ! -f Testing/Temporary/CTestCostData.txt ] && [ -f "$ROOT/tests/ctest-costs.txt" ]; then
  mkdir -p Testing/Temporary
  cp "$ROOT/tests/ctest-costs.txt" Testing/Temporary/CTestCostData.txt
fi
# shellcheck disable=SC2086
if ! ctest --output-on-failure -j "$JOBS" --timeout 300 ${CTEST_ARGS:-}; then
  # Under full load the sanitizers' leak checker has crashed at exit ("Tracer
  # caught signal 11") after a test had passed. Run what failed once more,
  # alone, and say so: a test that passes only on the second run is flaky and
  # wants a look.
  echo "run-tests: running the failed tests once more, one at a time" >&2
  ctest --output-on-failure --rerun-failed --timeout 300
  echo "run-tests: they passed on the second run; look at them in the log above" >&2
fi
