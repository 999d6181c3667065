#!/usr/bin/env bash
# Starts the main program on the demo server folder under the build tree, creating it (and its own settings
# folder) the first time. The real per-user settings are never touched.
set -euo pipefail
root=$(realpath "$1")
demo=$(realpath -m "$2")

export DRAVENLE_CONFIG_DIR="$demo/config"
export DRAVENLE_INSTALL_ROOT="$root"
mkdir -p "$DRAVENLE_CONFIG_DIR"

if [ ! -f "$demo/server/Holvard/holvard.mdb" ]; then
  echo "Creating the demo branch in $demo/server ..."
  rm -rf "$demo/server"
  install -m 600 /dev/null "$demo/first-run.txt"
  "$root/dravctl" init --server "$demo/server" --branch MAIN --demo | tee -a "$demo/first-run.txt"
  echo "The passwords above are kept in $demo/first-run.txt (readable by you only)."
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under the offscreen platform." >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec "$root/Systems/Dravenle"
