#!/bin/sh
# The lab's costs as Markdown tables, run by bench/run.sh from build/ on its display.
#   sh ../bench/lab.sh
#
#   check       before timing, an idle lab's picture stands still
#   idle CPU    the lab with its animations stopped and nothing changing: user plus
#               system time from /proc/PID/stat over 10 s, as a share of one core;
#               three rounds, the viewer (which never idles) beside it
#   frame       bench/lab_frame_bench: the viewer's frame and the lab's, panel hidden
#               and shown, interleaved in one lab process (it checks their pictures)
set -e
out=bench-results
mkdir -p "$out"
if [ ! -x ./spotscene_lab ]; then
  echo "Lab benchmarks skipped: spotscene_lab is not built (Dear ImGui not found)."
  exit 0
fi
summary() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)], v[1], v[NR] }'; }

# ---- helpers ----

# start PROGRAM: starts it in the background; sets pid and window.
start() {
  "$1" > /dev/null 2>&1 < /dev/null &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Sparkveil' 2>/dev/null | head -n 1)
}
keys() { xdotool windowfocus --sync "$window" key --delay 40 "$@" 2>/dev/null; }
stop() { keys Escape; wait "$pid" 2>/dev/null || true; }

# ---- check ----

start ./spotscene_lab
keys v b n
sleep 1
import -window "$window" "$out/lab-idle-1.png"
sleep 1
import -window "$window" "$out/lab-idle-2.png"
stop
if [ "$(compare -metric AE "$out/lab-idle-1.png" "$out/lab-idle-2.png" null: 2>&1)" != 0 ]; then
  echo "Lab idle CPU not measured: the lab's picture changes while it should be idle."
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

if [ -x ./bench/lab_frame_bench ] && ./bench/lab_frame_bench 31 100 > "$out/lab-frame.txt"; then
  column() { awk -v v="$2" -v c="$1" 'NR == 1 { for (i = 1; i <= NF; i++) at[$i] = i; next } $1 == v { print $at[c] }' "$out/lab-frame.txt"; }
  echo "| frame at 640 x 480, animations running | frames/s | x viewer's frame, paired |"
  echo "|---|---|---|"
  for v in viewer lab_hidden lab_shown; do
    case $v in
      viewer) name="viewer (run_frame)" ;;
      lab_hidden) name="lab, panel hidden (target at least 0.98)" ;;
      lab_shown) name="lab, panel shown" ;;
    esac
    awk -v v="$name" -v a="$(column fps_median $v)" -v b="$(column fps_min $v)" -v c="$(column fps_max $v)" \
      -v x="$(column x_viewer_median $v)" -v y="$(column x_viewer_min $v)" -v z="$(column x_viewer_max $v)" \
      'BEGIN { printf "| %s | %.0f (%.0f to %.0f) | %.3f (%.3f to %.3f) |\n", v, a, b, c, x, y, z }'
  done
else
  echo "Lab frame benchmark failed or not built: see the message above."
fi
echo
