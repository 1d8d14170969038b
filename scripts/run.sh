#!/usr/bin/env bash
# Starts the built program. Without a display it starts under a virtual X server.
set -euo pipefail
build_dir=${1:-build/release}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found; starting under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/kelvane" "${@:2}"
fi
exec "$build_dir/kelvane" "${@:2}"
