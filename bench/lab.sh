# The lab's idle CPU and frame as Markdown tables: bench/run.sh reads this in, with
# its helpers (summary, frame_rows), from build/ and on its display.
#
#   check       before timing, an idle lab's picture stands still
#   idle CPU    the lab with its animations stopped and nothing changing: user plus
#               system time from /proc/PID/stat over 10 s, as a share of one core;
#               three rounds, the viewer (which never idles) beside it
#   frame       bench/lab_frame_bench: the viewer's frame and the lab's, panel hidden
#               and shown, interleaved in one lab process (it checks their pictures);
#               and the lab's frame in each debug view and with the light gizmos,
#               against its plain frame (panel hidden), in the same rounds

# lab_start PROGRAM: starts it in the background; sets lab_pid and lab_window.
lab_start() {
  "$1" > /dev/null 2>&1 < /dev/null &
  lab_pid=$!
  lab_window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$lab_pid" --name '^Sparkveil' 2>/dev/null |
    head -n 1)
}
lab_keys() { xdotool windowfocus --sync "$lab_window" key --delay 40 "$@" 2>/dev/null; }
lab_stop() { lab_keys Escape; wait "$lab_pid" 2>/dev/null || true; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# ---- check ----

lab_idle_still() {
  lab_start ./spotscene_lab
  lab_keys v b n
  sleep 1
  import -window "$lab_window" "$out/lab-idle-1.png"
  sleep 1
  import -window "$lab_window" "$out/lab-idle-2.png"
  lab_stop
  [ "$(compare -metric AE "$out/lab-idle-1.png" "$out/lab-idle-2.png" null: 2>&1)" = 0 ]
}

# ---- idle CPU ----

lab_idle() {
  hz=$(getconf CLK_TCK)
  echo "contender run percent" > "$out/lab-idle.txt"
  for r in 1 2 3; do
    for contender in spotscene_lab spotscene; do
      lab_start ./$contender
      lab_keys v b n
      sleep 2
      before=$(ticks "$lab_pid")
      sleep 10
      after=$(ticks "$lab_pid")
      lab_stop
      share=$(awk -v a="$before" -v b="$after" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) / hz / 10 * 100 }')
      echo "$contender $r $share" >> "$out/lab-idle.txt"
    done
  done
  echo "| idle, animations stopped, nothing changing | % of one core |"
  echo "|---|---|"
  for contender in spotscene_lab spotscene; do
    case $contender in
      spotscene_lab) name="lab (target under 1)" ;;
      spotscene) name="viewer, for comparison (it draws every frame)" ;;
    esac
    set -- $(values "$out/lab-idle.txt" percent contender=$contender | summary)
    echo "| $name | $1 ($2 to $3) |"
  done
  echo
}

# ---- frame ----

lab_frame() {
  if ! ./bench/lab_frame_bench 31 100 > "$out/lab-frame.txt"; then
    echo "Lab frame benchmark failed: see the message above."
    echo
    return
  fi
  echo "| frame in the lab's 960 x 480 window, animations running | frames/s | x viewer's frame, paired |"
  echo "|---|---|---|"
  frame_rows "$out/lab-frame.txt" viewer viewer "viewer (run_frame)" \
    lab_hidden "lab, panel hidden (target at least 0.98)" lab_shown "lab, panel shown (a 640 x 480 scene beside it)"
  echo
  echo "| lab frame, panel hidden, animations running | frames/s | x the lab's plain frame, paired |"
  echo "|---|---|---|"
  frame_rows "$out/lab-frame.txt" lab_hidden lab_hidden "plain (the learner's shaders)" \
    view_normals "view: normals as colours" view_n_dot_l "view: N.L" view_diffuse "view: diffuse only" \
    view_specular "view: specular only" view_spot_factor "view: spot factor" \
    view_split "A/B split (the scene drawn twice, half of it scissored)" gizmos "plain with the light gizmos"
  echo
}

if [ ! -x ./spotscene_lab ] || [ ! -x ./bench/lab_frame_bench ]; then
  echo "Lab benchmarks skipped: spotscene_lab is not built (Dear ImGui not found)."
  echo
elif ! lab_idle_still; then
  echo "Lab benchmarks not run: the lab's picture changes while it should be idle."
  echo
else
  lab_idle
  lab_frame
fi
