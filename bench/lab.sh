#!/bin/sh
# The lab's costs as Markdown tables, run by bench/run.sh from build/ on its display.
#   sh ../bench/lab.sh
#
#   check       before timing, an idle lab's picture stands still
#   idle CPU    the lab with its animations stopped and nothing changing: user plus
#               system time from /proc/PID/stat over 10 s, as a share of one core;
#               three rounds, the viewer (which never idles) beside it
#   frame       bench/lab_frame_bench: the viewer's frame and the lab's, panel hidden
#               and shown, interleaved in one lab process (it checks their pictures);
#               and the lab's frame in each debug view and with the light gizmos,
#               against its plain frame (panel hidden), in the same rounds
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
  # column NAME VARIANT: the variant's figure in the first of the two tables that has
  # the column (each opens with its header).
  column() { awk -v v="$2" -v c="$1" '$1 == "variant" { split("", at); for (i = 1; i <= NF; i++) at[$i] = i; next } $1 == v && (c in at) { print $at[c]; exit }' "$out/lab-frame.txt"; }
  # row NAME VARIANT RATIO: a table row of the variant's frames/s and its ratio to
  # RATIO's frame (viewer or lab_hidden), each as median (min to max).
  row() {
    awk -v v="$1" -v a="$(column fps_median $2)" -v b="$(column fps_min $2)" -v c="$(column fps_max $2)" \
      -v x="$(column x_$3_median $2)" -v y="$(column x_$3_min $2)" -v z="$(column x_$3_max $2)" \
      'BEGIN { printf "| %s | %.0f (%.0f to %.0f) | %.3f (%.3f to %.3f) |\n", v, a, b, c, x, y, z }'
  }
  echo "| frame at 640 x 480, animations running | frames/s | x viewer's frame, paired |"
  echo "|---|---|---|"
  row "viewer (run_frame)" viewer viewer
  row "lab, panel hidden (target at least 0.98)" lab_hidden viewer
  row "lab, panel shown" lab_shown viewer
  echo
  echo "| lab frame, panel hidden, animations running | frames/s | x the lab's plain frame, paired |"
  echo "|---|---|---|"
  row "plain (the learner's shaders)" lab_hidden lab_hidden
  row "view: normals as colours" view_normals lab_hidden
  row "view: N.L" view_n_dot_l lab_hidden
  row "view: diffuse only" view_diffuse lab_hidden
  row "view: specular only" view_specular lab_hidden
  row "view: spot factor" view_spot_factor lab_hidden
  row "A/B split (the scene drawn twice, half of it scissored)" view_split lab_hidden
  row "plain with the light gizmos" gizmos lab_hidden
else
  echo "Lab frame benchmark failed or not built: see the message above."
fi
echo
