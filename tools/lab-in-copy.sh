# What the scripts that picture the lab share, sourced after `set -e`: $here, the
# repository; under_xvfb SCRIPT ARGS runs the script again under Xvfb unless it is there
# already, and sets $build (its first argument, else build/); in_copy starts the lab,
# with its arguments, in a copy of the data files and the lessons, working in the
# copy's run/ (the copy is removed at exit), its output in lab.log there, and sets
# $pid and $window; keys presses keys in its window and gives it a second to draw them.
here=$(cd "$(dirname "$0")/.." && pwd)

under_xvfb() {
  script=$1
  build=$(cd "${2:-$here/build}" && pwd)
  if [ "$3" != --inside-xvfb ]; then
    exec sh "$here/tools/with-xvfb.sh" sh "$script" "$build" --inside-xvfb
  fi
}
in_copy() {
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  cp "$here/lighting.vert" "$here/lighting.frag" "$copy/"
  cp -r "$here/models" "$copy/models"
  cp -r "$here/lessons" "$copy/lessons"
  mkdir "$copy/run"
  cd "$copy/run"
  "$build/spotscene_lab" "$@" > lab.log 2>&1 &
  pid=$!
  window=$(xdotool search --sync --all --pid "$pid" --name '^Sparkveil lab$' | head -n 1)
}

keys() { xdotool windowfocus --sync "$window" key --delay 100 "$@"; sleep 1; }
