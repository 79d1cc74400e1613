#!/bin/sh
# The lab's costs as Markdown tables, run by bench/run.sh from build/ on its display.
#   sh ../bench/lab.sh        RUNS rounds (7 unless set)
#
#   checks      before timing, each contender's window shows what it is said to: the
#               scene, with the panel or without it, and an idle lab's picture stands
#   idle CPU    the lab with its animations stopped and nothing changing: user plus
#               system time from /proc/PID/stat over 10 s, as a share of one core
#   frame       frames per second of the viewer, of the lab with its panel hidden and
#               of the lab with it shown: each a fresh process whose swaps
#               count_frames.so counts over 5 s after 3 s, contenders interleaved and
#               rotated round by round; the lab's figure over the viewer's of the same
#               round, paired
set -e
runs=${RUNS:-7}
out=bench-results
mkdir -p "$out"
if [ ! -x ./spotscene_lab ]; then
  echo "Lab benchmarks skipped: spotscene_lab is not built (Dear ImGui not found)."
  exit 0
fi
summary() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)], v[1], v[NR] }'; }
rotated() { r=$1; k=$2; shift 2; i=$(( (r + k) % $# + 1 )); eval echo "\${$i}"; }

# ---- helpers ----

# start PROGRAM [ENV=VALUE...]: starts it in the background; sets pid and window.
start() {
  program=$1; shift
  env "$@" "$program" > /dev/null 2>&1 < /dev/null &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Sparkveil' 2>/dev/null | head -n 1)
}
keys() { xdotool windowfocus --sync "$window" key --delay 40 "$@" 2>/dev/null; }
stop() { keys Escape; wait "$pid" 2>/dev/null || true; }
# pixel X Y: "r,g,b" of the window's picture there.
pixel() { import -window "$window" -depth 8 txt:- 2>/dev/null | awk -v at="$1,$2:" '$1 == at { print $2 }' | tr -d '()'; }
# is_grey R,G,B: the clear colour (0.4 grey, 102) within 3/255.
is_grey() { echo "$1" | awk -F, '{ d = 0; for (i = 1; i <= 3; i++) { x = $i - 102; if (x < 0) x = -x; if (x > d) d = x } exit !(d <= 3) }'; }
# Where the panel stands at the top right, past its labels, and where nothing of the
# scene does: the clear colour when the panel is hidden, the panel's dark when shown.
panel_probe="600 290"
wood_probe="150 250"

# ---- checks ----

failed=""
for variant in shown hidden; do
  start ./spotscene_lab
  [ $variant = hidden ] && keys Tab
  sleep 1
  wood=$(pixel $wood_probe)
  probe=$(pixel $panel_probe)
  stop
  if is_grey "$wood"; then failed="$failed lab-$variant:no-scene"; fi
  if [ $variant = hidden ] && ! is_grey "$probe"; then failed="$failed lab-hidden:panel-shows($probe)"; fi
  if [ $variant = shown ] && is_grey "$probe"; then failed="$failed lab-shown:no-panel"; fi
done
start ./spotscene_lab
keys v b n
sleep 1
import -window "$window" "$out/lab-idle-1.png"
sleep 1
import -window "$window" "$out/lab-idle-2.png"
stop
[ "$(compare -metric AE "$out/lab-idle-1.png" "$out/lab-idle-2.png" null: 2>&1)" = 0 ] || failed="$failed idle-picture-moves"
if [ -n "$failed" ]; then
  echo "Lab benchmarks not timed, a contender is not what it is said to be:$failed"
  exit 0
fi

# ---- idle CPU ----

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
echo "contender run percent" > "$out/lab-idle.txt"
for r in $(seq 1 3); do
  for contender in lab viewer; do
    if [ $contender = lab ]; then start ./spotscene_lab; else start ./spotscene; fi
    keys v b n
    sleep 2
    before=$(ticks "$pid")
    sleep 10
    after=$(ticks "$pid")
    stop
    echo "$contender $r $(awk -v a="$before" -v b="$after" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) / hz / 10 * 100 }')" >> "$out/lab-idle.txt"
  done
done
idle() { awk -v c="$1" '$1 == c { print $3 }' "$out/lab-idle.txt" | summary; }
echo "| idle, animations stopped, nothing changing | % of one core |"
echo "|---|---|"
set -- $(idle lab)
echo "| lab (target under 1) | $1 ($2 to $3) |"
set -- $(idle viewer)
echo "| viewer, for comparison (it draws every frame) | $1 ($2 to $3) |"
echo

# ---- frame ----

echo "contender run fps" > "$out/lab-frame.txt"
contenders="viewer lab-hidden lab-shown"
for r in $(seq 1 "$runs"); do
  for k in 0 1 2; do
    c=$(rotated "$r" "$k" $contenders)
    result="$out/lab-frame-one.txt"
    rm -f "$result"
    settings="LD_PRELOAD=$PWD/bench/libcount_frames.so FRAME_OUT=$result FRAME_SKIP=3 FRAME_SECONDS=5"
    if [ $c = viewer ]; then start ./spotscene $settings; else start ./spotscene_lab $settings; fi
    [ $c = lab-hidden ] && keys Tab
    wait "$pid" 2>/dev/null || true
    [ -s "$result" ] && echo "$c $r $(cat "$result")" >> "$out/lab-frame.txt"
  done
done
fps() { awk -v c="$1" '$1 == c { print $3 }' "$out/lab-frame.txt" | summary; }
paired() {
  awk -v c="$1" '$1 == c { t[$2] = $3 } $1 == "viewer" { v[$2] = $3 } END { for (r in t) if (v[r]) print t[r] / v[r] }' \
    "$out/lab-frame.txt" | summary
}
echo "| frame at 640 x 480, animations running | frames/s | x viewer, paired |"
echo "|---|---|---|"
for c in $contenders; do
  case $c in
    viewer) name="viewer" ;;
    lab-hidden) name="lab, panel hidden (target at least 0.98 x viewer)" ;;
    lab-shown) name="lab, panel shown" ;;
  esac
  set -- $(fps $c)
  line="| $name | $1 ($2 to $3) |"
  set -- $(paired $c)
  echo "$line $(awk -v a="$1" -v b="$2" -v c="$3" 'BEGIN { printf "%.3f (%.3f to %.3f)", a, b, c }') |"
done
echo
