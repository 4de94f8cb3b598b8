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
  cmake -S . -B "$TEST_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_SHARED_LIBS=ON -DORVANE_BUILD_TESTS=ON -DORVANE_WERROR=ON
  if [ -n "${BUILD_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$TEST_DIR" -j "$JOBS" --target $BUILD_TARGETS
  else
    cmake --build "$TEST_DIR" -j "$JOBS"
    # The lint needs the QML type information of the full build.
    BUILD="$TEST_DIR" bash scripts/lint.sh
  fi

  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    # Run the tests again inside a private session bus that ends with them.
    exec env ORVANE_TEST_SESSION=1 dbus-run-session -- bash "$PWD/scripts/run-tests.sh" "$@"
  fi
fi

export QT_QPA_PLATFORM=offscreen
# Every test gets its own HOME from its fixture; this one only keeps stray writes out of the real HOME.
export HOME="$(mktemp -d)"
keyring_pid=""
cleanup() {
  if [ -n "$keyring_pid" ]; then
    kill "$keyring_pid" 2>/dev/null || true
    wait "$keyring_pid" 2>/dev/null || true
  fi
  rm -rf "$HOME"
}
trap cleanup EXIT

if [ "${ORVANE_TEST_SESSION:-}" = 1 ]; then
  # Our own bus: give it a Secret Service with an unlocked default collection.
  # gnome-keyring-daemon --unlock with an empty password creates no "login"
  # collection (it would ask a prompter, and there is no display), but an
  # unencrypted keyring file (empty password) opens without any prompt.
  # The daemon alone gets folders in the temporary HOME; the tests' environment stays as it was.
  keyring_data="$HOME/.local/share"
  keyring_runtime="$HOME/run"
  mkdir -p -m 700 "$keyring_runtime" "$keyring_data/keyrings"
  printf '[keyring]\ndisplay-name=login\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n' \
    >"$keyring_data/keyrings/login.keyring"
  printf 'login' >"$keyring_data/keyrings/default"
  chmod 600 "$keyring_data/keyrings/login.keyring" "$keyring_data/keyrings/default"
  XDG_DATA_HOME="$keyring_data" XDG_RUNTIME_DIR="$keyring_runtime" \
    gnome-keyring-daemon --foreground --components=secrets </dev/null >"$HOME/keyring.log" 2>&1 &
  keyring_pid=$!
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
         org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
      break
    fi
    if ! kill -0 "$keyring_pid" 2>/dev/null; then
      cat "$HOME/keyring.log" >&2
      echo "run-tests: gnome-keyring-daemon did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  # The keychain tests must run here, not skip.
  export ORVANE_REQUIRE_SECRET_SERVICE=1
fi

if [ -z "${BUILD_TARGETS:-}" ] && [ "${ORVANE_SKIP_FUZZ:-}" != 1 ]; then
  # The fuzz targets over their corpora plus a short run each (clang, its own build).
  bash scripts/run-fuzz.sh --short
fi

cd "$TEST_DIR"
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
