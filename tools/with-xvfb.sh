#!/bin/sh
# The one Xvfb launcher of the tests, the benchmarks and `make run`. Runs a command
# against a virtual X display of its own; Xvfb picks a free display number itself
# (-displayfd), so tests can run side by side.
# usage: with-xvfb.sh [-glx|-noglx] command args...
extension=""
case "$1" in
  -noglx) extension="-extension GLX"; shift ;;
  -glx) shift ;;
esac
dir=$(mktemp -d)
# Xvfb is asked to end, and made to if it has not within five seconds: a server that
# misses its SIGTERM must not keep the command's caller waiting for ever.
stop_xvfb() {
  kill "$xvfb" 2>/dev/null
  tries=0
  while kill -0 "$xvfb" 2>/dev/null && [ "$tries" -lt 50 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  kill -KILL "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap stop_xvfb EXIT
# -noreset: by default the server resets when its last client leaves, and a client
# that connects during the reset is refused ("Failed to open display"); the tests
# start one program after another, so they would meet that window now and then.
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset $extension >"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$dir/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
"$@"
