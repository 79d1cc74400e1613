#!/bin/sh
# The README's pictures of the lab's debug views and gizmos (docs/lab-*.png), made by
# the lab itself: started under Xvfb in a copy of the data files, its animations
# stopped, one F12 picture per view (F6 steps to the next) and one with the light
# gizmos (F7), each halved in size.
# usage: lab-pictures.sh [BUILD_DIR]    (after the lab is built; default build/)
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
if [ "$2" != --inside-xvfb ]; then
  exec sh "$here/tools/with-xvfb.sh" sh "$here/tools/lab-pictures.sh" "$build" --inside-xvfb
fi

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$here/lighting.vert" "$here/lighting.frag" "$copy/"
cp -r "$here/models" "$copy/models"
mkdir "$copy/run"
cd "$copy/run"
"$build/spotscene_lab" > lab.log 2>&1 &
pid=$!
window=$(xdotool search --sync --pid "$pid" --name '^Sparkveil lab$' | head -n 1)
keys() { xdotool windowfocus --sync "$window" key --delay 100 "$@"; sleep 1; }
n=0
# Saves the next F12 picture as docs/lab-$1.png.
picture() {
  keys F12
  n=$((n + 1))
  convert "lab-$n.png" -resize 50% -strip "$here/docs/lab-$1.png"
  echo "docs/lab-$1.png"
}
keys v b n
picture shaded
for view in normals n-dot-l diffuse specular spot-factor split; do
  keys F6
  picture "$view"
done
keys F6 F7
picture gizmos
xdotool windowfocus --sync "$window" key Escape
wait "$pid"
