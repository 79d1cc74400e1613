#!/bin/sh
# The README's pictures of the lab's debug views and gizmos (docs/lab-*.png), made by
# the lab itself: started under Xvfb in a copy of the data files, its animations
# stopped, one F12 picture per view (F6 steps to the next) and one with the light
# gizmos (F7), each halved in size. For the A/B split the copy's fragment shader is
# changed as a learner might (highlights eight times as broad), so that its left half
# shows the change; for the view of pixels that are not finite, so that it divides the
# cube's colour by zero; then it is put back.
# usage: lab-pictures.sh [BUILD_DIR]    (after the lab is built; default build/)
set -e
. "$(dirname "$0")/lab-in-copy.sh"
under_xvfb "$0" "$@"
in_copy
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
for view in normals n-dot-l diffuse specular spot-factor; do
  keys F6
  picture "$view"
done
# Waits until the lab has reloaded the shaders $1 times.
reloaded() {
  tries=0
  until [ "$(grep -c "Shaders reloaded" lab.log)" -ge "$1" ] || [ "$tries" -ge 100 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
}
sed -i 's|, m.shininess)|, m.shininess / 8.0)|' ../lighting.frag
reloaded 1
keys F6
picture split
# The cube's colour divided by zero (NumLights - 4 is 0): infinite where it is lit, NaN
# where it is 0.
sed -i 's|frag_colour = vec4(min(colour|frag_colour = Material == 1 ? vec4(colour / float(NumLights - 4), 1.0) : vec4(min(colour|' ../lighting.frag
reloaded 2
keys F6
picture not-finite
cp "$here/lighting.frag" ../lighting.frag
reloaded 3
keys F6 F7
picture gizmos
xdotool windowfocus --sync "$window" key Escape
wait "$pid"
