#!/bin/sh
# The README's pictures of a lesson (docs/lesson.png, the lab with its Lesson tab, and
# docs/lesson-heat-map.png, the heat map of where the learner's picture differs from
# the reference's), made by the lab itself: started under Xvfb on lesson 7 in a copy of
# the data files and the lessons, its animations stopped. Lesson 7 starts from lesson
# 6's answer, whose spot lights are lit evenly up to their cones' edges, so the heat
# map shows the cones. The tab's picture is the whole window; the heat map's the lab's
# own F12 picture of the scene, halved.
# usage: lesson-pictures.sh [BUILD_DIR]    (after the lab is built; default build/)
set -e
. "$(dirname "$0")/lab-in-copy.sh"
under_xvfb "$0" "$@"
in_copy --lesson 7
tries=0
until grep -q "Lesson 7: view" lab.log || [ "$tries" -ge 100 ]; do
  tries=$((tries + 1))
  sleep 0.1
done
keys v b n
import -window "$window" -depth 8 -strip "$here/docs/lesson.png"
echo "docs/lesson.png"
keys F6 F6 F6 F6 F6 F6 F6 F12
convert lab-1.png -resize 50% -strip "$here/docs/lesson-heat-map.png"
echo "docs/lesson-heat-map.png"
xdotool windowfocus --sync "$window" key Escape
wait "$pid"
