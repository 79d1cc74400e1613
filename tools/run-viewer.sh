#!/bin/sh
# Starts the viewer (or with "lab" the lab, with the arguments after it) from build/,
# so that ../lighting.vert and ../models/ are found. With no display it runs under a
# virtual one for about three seconds, saves a screenshot to build/spotscene.png (the
# lab's, with its panel, to build/spotscene_lab.png) and closes the program with an
# Escape key press.
# usage: run-viewer.sh [lab [--lesson N]]
set -e
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../build"

program=spotscene
title=Sparkveil
which=""
if [ "$1" = lab ]; then
  which=lab
  program=spotscene_lab
  title="Sparkveil lab"
  shift
fi

display_reachable() {
  [ "$(uname)" = Darwin ] && return 0
  [ -n "$WAYLAND_DISPLAY" ] && return 0
  [ -n "$DISPLAY" ] && xdpyinfo >/dev/null 2>&1
}

if [ "$1" != --inside-xvfb ]; then
  if display_reachable; then
    exec "./$program" "$@"
  fi
  echo "No display: running under Xvfb for three seconds."
  exec sh "$here/with-xvfb.sh" sh "$here/run-viewer.sh" $which --inside-xvfb "$@"
fi
shift

"./$program" "$@" &
pid=$!
window=$(xdotool search --sync --all --pid "$pid" --name "^$title\$" | head -n 1)
sleep 3
import -window "$window" -depth 8 "$program.png"
xdotool windowfocus --sync "$window" key Escape
status=0
wait "$pid" || status=$?
echo "$program exited with status $status; the screenshot is $(pwd)/$program.png"
exit "$status"
