#!/usr/bin/env bash
# Starts the main program on the demo server folder under the build tree, creating it (and its own settings
# folder) the first time. The real per-user settings are never touched.
#
#   run-demo.sh ROOT DEMO    ROOT: the installation tree (build/root), DEMO: the demo's folder (build/demo)
#
# The first run prints how to log in, with the generated passwords, once; they are kept, readable by the
# user only, in DEMO/first-run.txt. Without a display the program is not started: it would run unseen.
set -euo pipefail
root=$(realpath "$1")
demo=$(realpath -m "$2")
notes="$demo/first-run.txt"

export DRAVENLE_CONFIG_DIR="$demo/config"
export DRAVENLE_INSTALL_ROOT="$root"
mkdir -p "$DRAVENLE_CONFIG_DIR"

# The line of dravctl's output that follows a label, without the label.
after() {
  sed -n "s/^$1//p" <<<"$2" | head -n 1
}

first_login() {
  local init=$1 supervisor master users
  supervisor=$(after 'SUPERVISOR password (shown once): ' "$init")
  master=$(after 'Master password (shown once): ' "$init")
  echo
  echo "First login"
  echo "  User name: SUPERVISOR (the branch's main supervisor, level 5)"
  if [ -n "$supervisor" ]; then
    echo "  Password:  $supervisor"
  else
    echo "  Password:  the one given in DRAVCTL_PASSWORD when the demo was made"
  fi
  if [ -n "$master" ]; then
    users=$(DRAVCTL_PASSWORD="$master" "$root/dravctl" --user MORVANE user list 2>/dev/null || true)
  else
    users=""
  fi
  if [ -n "$users" ]; then
    echo "  The demo's users (name, real name, level 1 to 5, member code, outlet) share that password:"
    sed 's/^/    /' <<<"$users"
  fi
  if [ -n "$master" ]; then
    echo "  Master password: $master"
  else
    echo "  Master password: set before this demo was made ('dravctl master-password' sets a new one)"
  fi
  echo "    It belongs to the master account MORVANE, the company's developer account: level 5 on any"
  echo "    branch, the only account that unlocks the user list on a branch PC and may go on past a"
  echo "    database version mismatch. Daily work needs SUPERVISOR or one of the users above."
  echo "  These notes are kept in $notes (readable by you only)."
}

if [ ! -f "$demo/server/Holvard/holvard.mdb" ]; then
  echo "Creating the demo branch in $demo/server ..."
  rm -rf "$demo/server"
  install -m 600 /dev/null "$notes"
  init=$("$root/dravctl" init --server "$demo/server" --branch MAIN --demo)
  { echo "$init"; first_login "$init"; } | tee -a "$notes"
else
  echo "Log in as SUPERVISOR; the passwords made with the demo are in $notes."
fi

# Without a display Qt would fall back to a platform that shows nothing, and the program would wait
# there unseen for a login nobody can type.
platform=${QT_QPA_PLATFORM:-}
if [[ $platform == offscreen* || $platform == minimal* ]] \
  || { [ -z "$platform" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  cat >&2 <<EOF
Dravenle needs a display, and there is none here (DISPLAY and WAYLAND_DISPLAY are not set${platform:+, QT_QPA_PLATFORM is $platform}).
Start it from a desktop session or over 'ssh -X'. Without a display, work on the demo branch with dravctl:
  export DRAVENLE_CONFIG_DIR=$demo/config DRAVENLE_INSTALL_ROOT=$root
  $root/dravctl help
  DRAVCTL_PASSWORD=... $root/dravctl --user SUPERVISOR member list
EOF
  exit 1
fi
exec "$root/Systems/Dravenle"
