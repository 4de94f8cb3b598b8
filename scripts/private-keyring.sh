# Sourced by run-tests.sh and run-client.sh: a gnome-keyring Secret Service of
# our own on the current (private) session bus, with an unlocked default
# collection and nothing to prompt for.
#
# gnome-keyring-daemon --unlock with an empty password creates no "login"
# collection (it would ask a prompter), but an unencrypted keyring file (empty
# password) opens without any prompt. The daemon alone gets the folders given;
# the caller's environment stays as it was.
#
#   start_private_keyring DATA_DIR RUNTIME_DIR LOG_FILE   sets keyring_pid
#   stop_private_keyring
keyring_pid=""

start_private_keyring() {
  local data=$1 runtime=$2 log=$3
  mkdir -p -m 700 "$runtime" "$data/keyrings" "$(dirname "$log")"
  chmod 700 "$data" "$data/keyrings" "$runtime"
  : >"$log"
  chmod 600 "$log"
  # Kept when present: the items stored in it last time are the point of keeping it.
  if [ ! -f "$data/keyrings/login.keyring" ]; then
    printf '[keyring]\ndisplay-name=login\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n' \
      >"$data/keyrings/login.keyring"
    printf 'login' >"$data/keyrings/default"
  fi
  chmod 600 "$data/keyrings/login.keyring" "$data/keyrings/default"
  XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$runtime" \
    gnome-keyring-daemon --foreground --components=secrets </dev/null >"$log" 2>&1 &
  keyring_pid=$!
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
         org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
      return 0
    fi
    if ! kill -0 "$keyring_pid" 2>/dev/null; then
      cat "$log" >&2
      echo "gnome-keyring-daemon did not start" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "gnome-keyring-daemon did not appear on the session bus" >&2
  return 1
}

stop_private_keyring() {
  if [ -n "$keyring_pid" ]; then
    kill "$keyring_pid" 2>/dev/null || true
    wait "$keyring_pid" 2>/dev/null || true
    keyring_pid=""
  fi
}

# Whether the session bus has a Secret Service whose default collection is
# open, so that storing a secret asks nobody anything.
desktop_keyring_unlocked() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 1
  command -v gdbus >/dev/null || return 1
  gdbus call --session --dest org.freedesktop.secrets \
    --object-path /org/freedesktop/secrets/aliases/default \
    --method org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection Locked 2>/dev/null |
    grep -q '<false>'
}
