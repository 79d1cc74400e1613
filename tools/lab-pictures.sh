#!/bin/sh
# The lab's pictures in docs/ (docs/lab-*.png: the debug views, the gizmos, two tabs), made by
# the lab itself: started under Xvfb in a copy of the data files, its animations
# stopped, one F12 picture per view (F6 steps to the next) and one with the light
# gizmos (F7), each halved in size. For the A/B split the copy's fragment shader is
# changed as a learner might (highlights eight times as broad), so that its left half
# shows the change; for the view of pixels that are not finite, so that it divides the
# cube's colour by zero; then it is put back. Then two pictures of the whole window: the
# Your uniforms tab, with a rim light of the learner's in the fragment shader, and the
# pixel probe's tab after a Shift+click on the slab.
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
keys F7
# The window itself, with the panel, saved as docs/lab-$1.png.
window_picture() {
  sleep 1
  import -window "$window" -depth 8 -strip "$here/docs/lab-$1.png"
  echo "docs/lab-$1.png"
}
click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.3 $3 click 1 $4; sleep 1; }
# Your own uniforms: a rim light of the learner's, its colour and sharpness in the
# panel's tab (the tab's place as the panel lays it out at the opening size).
sed -i 's|^uniform int Material;.*|&\nuniform vec3 rimColour;  // = 1.0, 0.8, 0.4\nuniform float rimPower;  // = 3.0|' ../lighting.frag
sed -i 's|^    frag_colour = vec4(min(colour|    colour += rimColour * pow(1.0 - max(dot(N, V), 0.0), rimPower);\n&|' ../lighting.frag
reloaded 4
click 879 54
window_picture your-uniforms
# The probe: a Shift+click on the slab in the white light's pool, the shipped shaders back.
cp "$here/lighting.frag" ../lighting.frag
reloaded 5
click 200 250 "keydown shift" "keyup shift"
window_picture probe
xdotool windowfocus --sync "$window" key Escape
wait "$pid"
