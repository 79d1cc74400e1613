#!/bin/sh
# make bench: the OBJ readers, the frame and the start-up, printed as Markdown tables
# (docs/performance.md explains the method). Raw figures stay in build/bench-results/.
#   RUNS=7 sh bench/run.sh      after the build with -DSPOTSCENE_BENCH=ON
#
#   helpers      columns picked by header name; median, min and max
#   meshes       generated into build/meshes once per generator build
#   readers      bit-for-bit check, then one process per reading, rotated
#   formats      the same, on a mesh in each number format and layout files have
#   threads      ours on the 4 M exporter mesh by thread count, and where its time goes
#   targets      the reading's targets, met or not, from the figures above
#   frame        bench/frame_bench, interleaved inside the one process
#   start-up     process start to first swapped frame, warm and without shader cache
#   lab          a fragment shader's save to the first frame drawn with it, each way of
#                saving, the lab's looks alone against the system's notices alone
set -e
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
if [ -z "$DISPLAY" ] && [ "$1" != --inside-xvfb ]; then
  exec sh "$here/../tools/with-xvfb.sh" sh "$0" --inside-xvfb
fi
cd "$build"
runs=${RUNS:-7}
out=bench-results
mkdir -p meshes "$out"

# ---- helpers ----

# values FILE COLUMN [NAME=VALUE...]: COLUMN of each row whose NAME columns hold VALUE.
# A file may hold several tables, each opening with its header after a blank line; only
# the tables that have COLUMN are read.
values() {
  file=$1; column=$2; shift 2
  awk -v column="$column" -v filters="$*" '
    BEGIN { n = split(filters, f, " "); header = 1 }
    NF == 0 { header = 1; next }
    header { split("", at); for (i = 1; i <= NF; i++) at[$i] = i; header = 0; next }
    !(column in at) { next }
    { for (k = 1; k <= n; k++) { split(f[k], kv, "="); if ($at[kv[1]] != kv[2]) next } print $at[column] }' "$file"
}
# Median, min and max of the numbers on standard input.
summary() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)], v[1], v[NR] }'; }
# The triangle count of a mesh: the word before "triangles" on its first line, or
# else its count of face lines.
triangles() {
  n=$(head -n 1 "$1" | awk '{ for (i = 1; i < NF; i++) if ($(i + 1) ~ /^triangles/) print $i }')
  [ -n "$n" ] && echo "$n" || grep -c '^f ' "$1"
}
# The item at (ROUND + K) modulo the count of the items that follow: the rotation.
rotated() { r=$1; k=$2; shift 2; i=$(( (r + k) % $# + 1 )); eval echo "\${$i}"; }

cores=$(lscpu | awk -F: '$1 == "CPU(s)" { gsub(/ /, "", $2); print $2 }')
model=$(lscpu | awk -F: '$1 == "Model name" { sub(/^ +/, "", $2); print $2 }')
renderer=$(LD_PRELOAD="$build/bench/libexit_after_first_frame.so" ./spotscene < /dev/null 2>/dev/null |
  sed -n 's/^Renderer: //p')
echo "Machine: $model, $cores cores; $renderer; load average at the start $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Each figure: median (min to max) of $runs runs."
echo

# ---- meshes ----

meshes=""
for layout in grid exporter; do
  for n in 1000000 4000000; do
    mesh=meshes/${layout}_$n.obj
    option=""; [ $layout = exporter ] && option=--exporter
    [ "$mesh" -nt make_models ] || ./make_models --mesh $n $option "$mesh"
    meshes="$meshes $mesh"
  done
done

# One mesh of a million triangles per number format and layout that files have: the
# grid as make_models writes it in each, and the exporter mesh rewritten by
# prepare_model (round-trip "%.9g" numbers). six_decimals is the grid above.
formats="six_decimals four_decimals eight_decimals round_trip_9g round_trip_17g exponents integers mixed_widths \
crlf comments_and_groups"
format_meshes=""
for f in $formats; do
  mesh=meshes/${f}_1000000.obj
  [ $f = six_decimals ] && mesh=meshes/grid_1000000.obj
  [ "$mesh" -nt make_models ] || ./make_models --mesh 1000000 --format $f "$mesh"
  format_meshes="$format_meshes $mesh"
done
prepared=meshes/prepare_model_1000000.obj
if ! [ "$prepared" -nt make_models ] || ! [ "$prepared" -nt prepare_model ]; then
  ./prepare_model meshes/exporter_1000000.obj "$prepared" > /dev/null
fi
format_meshes="$format_meshes $prepared"

# ---- readers ----

./bench/obj_read_once --list > "$out/contenders.txt"
contenders=$(awk '{ print $1 }' "$out/contenders.txt")
./bench/obj_read_once --check $(echo $meshes $format_meshes | tr ' ' '\n' | sort -u) > "$out/check.txt" || true
if grep -q differs "$out/check.txt"; then
  echo "Not timed, their arrays differ from ours:"
  grep differs "$out/check.txt" | sed 's/^/  /'
  echo
fi
skipped() { grep -q "^$1 $2 differs" "$out/check.txt"; }

# time_readers FILE "MESHES" CONTENDERS...: RUNS rounds, each mesh by every contender
# in the round's rotation, one process a reading, into FILE.
time_readers() {
  file=$1; list=$2; shift 2
  echo "mesh contender run $(./bench/obj_read_once --header)" > "$file"
  for r in $(seq 1 "$runs"); do
    for mesh in $list; do
      for k in $(seq 0 $(($# - 1))); do
        c=$(rotated "$r" "$k" "$@")
        skipped "$c" "$mesh" && continue
        if line=$(./bench/obj_read_once "$c" "$mesh"); then echo "$mesh $c $r $line" >> "$file"; fi
      done
    done
  done
}
time_readers "$out/readers.txt" "$meshes" $contenders
# The formats: ours, fast_obj and rapidobj on each mesh, on all threads and on one.
format_contenders=$(for c in ours ours_1_thread fast_obj rapidobj rapidobj_1_thread; do
  if echo "$contenders" | grep -qx "$c"; then echo "$c"; fi; done)
time_readers "$out/formats.txt" "$format_meshes" $format_contenders

label() {
  awk -v m="$1" -v t="$(triangles "$1")" \
    'BEGIN { sub(/^.*\//, "", m); sub(/_.*/, "", m); printf "%s %.0f M", m, t / 1e6 }'
}
ms() { values "$out/readers.txt" seconds mesh="$1" contender="$2" | summary; }

echo "| cold one-shot reading, ms |$(for m in $meshes; do printf ' %s |' "$(label $m)"; done)"
echo "|---|$(for m in $meshes; do printf -- '---|'; done)"
for c in $contenders; do
  printf '| %s |' "$c"
  for m in $meshes; do
    set -- $(ms "$m" "$c")
    [ $# -eq 3 ] && awk -v a="$1" -v b="$2" -v c="$3" \
      'BEGIN { printf " %.0f (%.0f to %.0f) |", a * 1e3, b * 1e3, c * 1e3 }' || printf ' not timed |'
  done
  echo
done
echo

echo "| reader | mesh | MB/s | M triangles/s | x ours (time) |"
echo "|---|---|---|---|---|"
for m in $meshes; do
  bytes=$(wc -c < "$m"); tris=$(triangles "$m"); ours=$(ms "$m" ours | cut -d' ' -f1)
  for c in $contenders; do
    t=$(ms "$m" "$c" | cut -d' ' -f1)
    [ -n "$t" ] && awk -v c="$c" -v m="$(label $m)" -v t="$t" -v b="$bytes" -v n="$tris" -v o="$ours" \
      'BEGIN { printf "| %s | %s | %.0f | %.1f | %.2f |\n", c, m, b / t / 1e6, n / t / 1e6, t / o }'
  done
done
echo

# A mesh's format: its name less the triangle count.
format_of() { basename "$1" .obj | sed 's/_[0-9]*$//; s/^grid$/six_decimals (grid)/'; }
fms() { values "$out/formats.txt" seconds mesh="$1" contender="$2" | summary; }
# speed FILE MESH FAST SLOW: how many times FAST's speed is SLOW's (SLOW's median
# time over FAST's), empty when either was not timed.
speed() {
  a=$(values "$1" seconds mesh="$2" contender="$3" | summary | cut -d' ' -f1)
  b=$(values "$1" seconds mesh="$2" contender="$4" | summary | cut -d' ' -f1)
  [ -n "$a" ] && [ -n "$b" ] && awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }'
}
printf '| format, 1 M triangles | MB |'
for c in $format_contenders; do printf ' %s ms | %s MB/s |' "$c" "$c"; done
echo ' rapidobj time / ours | fast_obj time / ours_1_thread |'
printf '|---|---|'; for c in $format_contenders; do printf -- '---|---|'; done; echo '---|---|'
for m in $format_meshes; do
  bytes=$(wc -c < "$m")
  awk -v f="$(format_of $m)" -v n="$bytes" 'BEGIN { printf "| %s | %.0f |", f, n / 1e6 }'
  for c in $format_contenders; do
    set -- $(fms "$m" "$c")
    if [ $# -eq 3 ]; then
      awk -v a="$1" -v b="$2" -v c="$3" -v n="$bytes" \
        'BEGIN { printf " %.0f (%.0f to %.0f) | %.0f |", a * 1e3, b * 1e3, c * 1e3, n / a / 1e6 }'
    else
      printf ' not timed | |'
    fi
  done
  echo " $(speed "$out/formats.txt" "$m" ours rapidobj) | $(speed "$out/formats.txt" "$m" ours_1_thread fast_obj) |"
done
echo

# ---- threads ----

# Ours on the 4 M exporter mesh with SPOTSCENE_READ_THREADS at each count and unset
# (the machine's), rotated like the readers; each step's median time shows what does
# not shrink with the threads.
scaling_mesh=meshes/exporter_4000000.obj
counts="1 2 4 8 all"
echo "asked run $(./bench/obj_read_once --header)" > "$out/threads.txt"
for r in $(seq 1 "$runs"); do
  for k in 0 1 2 3 4; do
    n=$(rotated "$r" "$k" $counts)
    if [ "$n" = all ]; then
      line=$(env -u SPOTSCENE_READ_THREADS ./bench/obj_read_once ours "$scaling_mesh") || continue
    else
      line=$(SPOTSCENE_READ_THREADS=$n ./bench/obj_read_once ours "$scaling_mesh") || continue
    fi
    echo "$n $r $line" >> "$out/threads.txt"
  done
done
tmed() { values "$out/threads.txt" "$2" asked="$1" | summary | cut -d' ' -f1; }
steps="ranges together records room corners"
bytes=$(wc -c < "$scaling_mesh")
echo "| $(label $scaling_mesh), threads asked | threads that read | ms | MB/s | x 1 thread |" \
  "$(for st in $steps; do printf '%s ms | ' "$st"; done)other ms |"
echo "|---|---|---|---|---|$(for st in $steps; do printf -- '---|'; done)---|"
one=$(tmed 1 seconds)
for n in $counts; do
  t=$(tmed "$n" seconds)
  [ -n "$t" ] || continue
  used=$(tmed "$n" threads)
  awk -v n="$n" -v u="$used" -v t="$t" -v o="$one" -v b="$bytes" \
    'BEGIN { printf "| %s | %s | %.0f | %.0f | %.2f |", n, u == 0 ? 1 : u, t * 1e3, b / t / 1e6, o / t }'
  sum=0
  for st in $steps; do
    v=$(tmed "$n" step_$st)
    awk -v v="$v" -v u="$used" 'BEGIN { if (u == 0) printf " - |"; else printf " %.0f |", v * 1e3 }'
    sum=$(awk -v a="$sum" -v v="$v" 'BEGIN { print a + v }')
  done
  awk -v t="$t" -v s="$sum" -v u="$used" 'BEGIN { if (u == 0) print " - |"; else printf " %.0f |\n", (t - s) * 1e3 }'
done
echo
echo "Steps: ranges, each range's records and faces read (all threads); together, the ranges put together in file"
echo "order (the calling thread); records, copied into the file's arrays (all threads); room, the corner arrays'"
echo "pages touched (all threads) and zeroed (the calling thread); corners, the faces read again and their corners"
echo "written (all threads); other, the rest of the call (finding the ranges, handing over the arrays)."
echo "One thread is the one-thread reading, which has no steps."
echo

echo "| reader, peak memory | mesh | growth of peak resident set, MB | output arrays, MB | x arrays |"
echo "|---|---|---|---|---|"
for m in $meshes; do
  case $m in *_4000000.obj) ;; *) continue ;; esac
  for c in $(awk '$2 == "reader" { print $1 }' "$out/contenders.txt"); do
    peak=$(values "$out/readers.txt" peak_growth mesh="$m" contender="$c" | summary | cut -d' ' -f1)
    arrays=$(values "$out/readers.txt" arrays mesh="$m" contender="$c" | head -n 1)
    [ -n "$peak" ] && awk -v c="$c" -v m="$(label $m)" -v p="$peak" -v a="$arrays" \
      'BEGIN { printf "| %s | %s | %.0f | %.0f | %.2f |\n", c, m, p / 1e6, a / 1e6, p / a }'
  done
done
echo

# ---- targets ----

# Lines "FIGURE<tab>WHERE" on standard input: the lowest (or with `highest`, the
# highest) as "FIGURE (WHERE)", and met or not against a bound.
extreme() { sort -t "$(printf '\t')" -g -k1,1 $1 | head -n 1 | awk -F '\t' '{ printf "%s (%s)", $1, $2 }'; }
# verdict FIGURE BOUND at_least|at_most: **met** or **not met**, "not measured" without a figure.
verdict() {
  [ -n "$1" ] || { echo "not measured"; return; }
  awk -v f="$1" -v b="$2" -v w="$3" 'BEGIN { ok = w == "at_least" ? f >= b : f <= b; print ok ? "**met**" : "**not met**" }'
}
# target TEXT BOUND at_least|at_most: the row for the figures on standard input.
target() {
  order=""; [ "$3" = at_most ] && order=-r
  # (grep finding no line fails, which set -e would end the script on: a peer not built)
  lines=$(grep -v '^	' | grep . || true)
  worst=$(echo "$lines" | extreme "$order")
  count=$(echo "$lines" | grep -c . || true)
  echo "| $1 | $worst, of $count | $(verdict "$(echo "$worst" | cut -d' ' -f1)" "$2" "$3") |"
}
tab=$(printf '\t')
big_meshes=$(for m in $meshes; do case $m in *_4000000.obj) echo "$m" ;; esac; done)
exporters=$(for m in $meshes; do case $m in *exporter_*) echo "$m" ;; esac; done)
echo "| target (one run, medians) | worst figure, of those | met? |"
echo "|---|---|---|"
{
  for m in $format_meshes; do echo "$(speed "$out/formats.txt" "$m" ours rapidobj)$tab$(format_of "$m")"; done
  for m in $big_meshes; do echo "$(speed "$out/readers.txt" "$m" ours rapidobj)$tab$(label "$m")"; done
} | target "ours on all threads at least 2 x rapidobj's speed on all threads: every format at 1 M, the 4 M meshes" 2 \
  at_least
for m in $format_meshes; do echo "$(speed "$out/formats.txt" "$m" ours_1_thread fast_obj)$tab$(format_of "$m")"; done |
  target "ours on one thread at least fast_obj's speed: every format at 1 M" 1 at_least
for bound in 1.65 2; do
  for m in $exporters; do echo "$(speed "$out/readers.txt" "$m" ours_1_thread fast_obj)$tab$(label "$m")"; done |
    target "ours on one thread at least $bound x fast_obj's speed: the six-decimal exporter meshes" "$bound" at_least
done
for c in ours ours_1_thread; do
  for m in $big_meshes; do
    peak=$(values "$out/readers.txt" peak_growth mesh="$m" contender="$c" | summary | cut -d' ' -f1)
    arrays=$(values "$out/readers.txt" arrays mesh="$m" contender="$c" | head -n 1)
    [ -n "$peak" ] && awk -v p="$peak" -v a="$arrays" -v m="$(label "$m")" 'BEGIN { printf "%.2f\t%s\n", p / a, m }'
  done | target "peak memory of $c within 1.3 x the output arrays: the 4 M meshes" 1.3 at_most
done
echo

# ---- frame ----

# frame_row FILE VARIANT BASELINE NAME: a table row of a frame benchmark's figures for
# VARIANT, with its rate over BASELINE's frame paired within each round.
frame_row() {
  awk -v v="$4" -v a="$(values "$1" fps_median variant="$2")" -v b="$(values "$1" fps_min variant="$2")" \
    -v c="$(values "$1" fps_max variant="$2")" -v x="$(values "$1" x_$3_median variant="$2")" \
    -v y="$(values "$1" x_$3_min variant="$2")" -v z="$(values "$1" x_$3_max variant="$2")" \
    'BEGIN { printf "| %s | %.0f (%.0f to %.0f) | %.3f (%.3f to %.3f) |\n", v, a, b, c, x, y, z }'
}
# frame_rows FILE BASELINE VARIANT NAME...: frame_row for each VARIANT and its NAME.
frame_rows() {
  rows_file=$1 rows_baseline=$2
  shift 2
  while [ $# -ge 2 ]; do
    frame_row "$rows_file" "$1" "$rows_baseline" "$2"
    shift 2
  done
}
if ./bench/frame_bench 31 100 > "$out/frame.txt"; then
  frame() { values "$out/frame.txt" "$1" variant="$2"; }
  echo "| frame at 640 x 480 | frames/s | x lean frame, paired |"
  echo "|---|---|---|"
  frame_rows "$out/frame.txt" lean viewer "viewer (run_frame)" lean "lean: same six draws, no redundant state" \
    bare "bare loop: clear and swap"
  echo
  echo "Pictures of the viewer's and the lean frame: largest channel difference $(frame picture_difference viewer)/255."
else
  echo "Frame benchmark failed: see the message above."
fi
echo

# ---- start-up ----

first_frame() {  # cache command: microseconds from process start to the first swap
  start=$(date +%s%N)
  if [ "$1" = off ]; then export MESA_SHADER_CACHE_DISABLE=true; else unset MESA_SHADER_CACHE_DISABLE; fi
  shift
  LD_PRELOAD="$build/bench/libexit_after_first_frame.so" "$@" > /dev/null 2>&1 < /dev/null || true
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}
kinds="viewer:warm bare:warm second:warm viewer:off bare:off second:off"
program() {
  case $1 in
    viewer) echo ./spotscene ;;
    bare) echo ./bench/bare_window ;;
    second) echo ./bench/bare_window --no-depth-writes-too ;;
  esac
}
for kind in $kinds; do first_frame "${kind#*:}" $(program "${kind%:*}") > /dev/null; done  # fills the cache
echo "contender cache run microseconds" > "$out/startup.txt"
for r in $(seq 1 $((runs * 3))); do
  for k in 0 1 2 3 4 5; do
    kind=$(rotated "$r" "$k" $kinds)
    echo "${kind%:*} ${kind#*:} $r $(first_frame "${kind#*:}" $(program "${kind%:*}"))" >> "$out/startup.txt"
  done
done
unset MESA_SHADER_CACHE_DISABLE
startup() { values "$out/startup.txt" microseconds contender="$1" cache="$2" | summary; }
# The median over the rounds of a contender's time over the bare window's in the same round.
paired() {
  awk -v c="$1" -v cache="$2" 'NR == 1 { for (i = 1; i <= NF; i++) at[$i] = i; next }
    $at["cache"] == cache && $at["contender"] == c { t[$at["run"]] = $at["microseconds"] }
    $at["cache"] == cache && $at["contender"] == "bare" { b[$at["run"]] = $at["microseconds"] }
    END { for (r in t) print t[r] / b[r] }' "$out/startup.txt" | summary | cut -d' ' -f1
}
echo "| start-up to first frame, ms | shader cache warm | x bare, paired | shader cache off | x bare, paired |"
echo "|---|---|---|---|---|"
for c in viewer bare second; do
  case $c in
    viewer) printf '| viewer: five models, shaders, six draws |' ;;
    bare) printf '| bare window: same shaders, one draw |' ;;
    second) printf '| bare window and a draw without depth writes |' ;;
  esac
  for cache in warm off; do
    set -- $(startup $c $cache)
    awk -v a="$1" -v b="$2" -v c="$3" -v x="$(paired $c $cache)" \
      'BEGIN { printf " %.1f (%.1f to %.1f) | %.3f |", a / 1e3, b / 1e3, c / 1e3, x }'
  done
  echo
done
echo

# ---- the lab: idle and frame ----

. "$here/lab.sh"

# ---- lab: save to picture ----

if [ -x bench/lab_latency ]; then
  if ./bench/lab_latency $((runs * 2)) > "$out/lab_latency.txt"; then
    lab() { values "$out/lab_latency.txt" "$1" watch="$2" way="$3"; }
    echo "| lab, save of lighting.frag to the first frame with its program, ms ($(lab saves looks in_place) saves each) |" \
      "looks every 250 ms alone (before): median | min | max | system's notices alone: median | min | max |"
    echo "|---|---|---|---|---|---|---|"
    for way in in_place truncate_then_write rename_over; do
      case $way in
        in_place) name="written in place" ;;
        truncate_then_write) name="truncated, then written 0.6 s later (from the write)" ;;
        rename_over) name="a new file renamed over it" ;;
      esac
      echo "| $name | $(lab save_to_frame_median looks $way) | $(lab save_to_frame_min looks $way) |" \
        "$(lab save_to_frame_max looks $way) | $(lab save_to_frame_median notices $way) |" \
        "$(lab save_to_frame_min notices $way) | $(lab save_to_frame_max notices $way) |"
    done
    echo "| of which, in place: the look that read the change to that frame (compile, link, check, frame) |" \
      "$(lab seen_to_frame_median looks in_place) | $(lab seen_to_frame_min looks in_place) |" \
      "$(lab seen_to_frame_max looks in_place) | $(lab seen_to_frame_median notices in_place) |" \
      "$(lab seen_to_frame_min notices in_place) | $(lab seen_to_frame_max notices in_place) |"
  else
    echo "Lab latency benchmark failed: see the message above."
  fi
  echo
fi
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
