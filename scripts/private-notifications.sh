# shellcheck shell=bash
# Sourced by run-client.sh: on a private session bus the desktop's notification
# server is out of reach, so the client's desktop notifications (reminders) go
# to a dunst of our own on the same display. Without a display, or without
# dunst, nothing starts and the client runs without desktop notifications.
#
#   start_private_notifications LOG_FILE   sets notifications_pid
#   stop_private_notifications
notifications_pid=""

start_private_notifications() {
  local log=$1
  if ! command -v dunst >/dev/null || [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    return 0
  fi
  dunst </dev/null >"$log" 2>&1 &
  notifications_pid=$!
}

stop_private_notifications() {
  if [ -n "$notifications_pid" ]; then
    kill "$notifications_pid" 2>/dev/null || true
    wait "$notifications_pid" 2>/dev/null || true
    notifications_pid=""
  fi
}
