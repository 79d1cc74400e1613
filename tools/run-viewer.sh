#!/bin/sh
# Starts the viewer from build/, so that ../lighting.vert and ../models/ are found.
# With no display it runs under a virtual one for about three seconds, saves a
# screenshot to build/spotscene.png and closes the viewer with an Escape key press.
set -e
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../build"

display_reachable() {
  [ "$(uname)" = Darwin ] && return 0
  [ -n "$WAYLAND_DISPLAY" ] && return 0
  [ -n "$DISPLAY" ] && xdpyinfo >/dev/null 2>&1
}

if [ "$1" != --inside-xvfb ]; then
  if display_reachable; then
    exec ./spotscene
  fi
  echo "No display: running under Xvfb for three seconds."
  exec sh "$here/with-xvfb.sh" sh "$here/run-viewer.sh" --inside-xvfb
fi

./spotscene &
pid=$!
window=$(xdotool search --sync --pid "$pid" --name '^Sparkveil$' | head -n 1)
sleep 3
import -window "$window" -depth 8 spotscene.png
xdotool windowfocus --sync "$window" key Escape
status=0
wait "$pid" || status=$?
echo "spotscene exited with status $status; the screenshot is $(pwd)/spotscene.png"
exit "$status"
