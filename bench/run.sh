#!/bin/sh
# Every benchmark in one go, printed as one table: the OBJ readers' throughput and
# peak memory, the viewer's frames per second and its time to the first frame.
# Each figure is the median of five runs; ratios are taken within this run.
set -e
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
cd "$build"

if [ "$1" != --inside-xvfb ]; then
  mkdir -p meshes
  for n in 100000 1000000 4000000; do
    [ -f meshes/mesh_$n.obj ] || ./make_models --mesh $n meshes/mesh_$n.obj
  done
  exec sh "$here/../tools/with-xvfb.sh" sh "$here/run.sh" --inside-xvfb
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "Machine: $(nproc) cores, $(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo

# Reader throughput: Google Benchmark, five repetitions, medians.
./bench/obj_reader_bench meshes/mesh_100000.obj meshes/mesh_1000000.obj meshes/mesh_4000000.obj \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null \
  | grep '_median"' > reader.csv
field() {  # reader mesh column -> value from reader.csv
  awk -F, -v name="\"$1/meshes/mesh_$2.obj/real_time_median\"" -v col="$3" '$1 == name { print $col }' reader.csv
}
echo "| OBJ reader, one thread | mesh | MB/s | M triangles/s | x tinyobjloader | x scan functions |"
echo "|---|---|---|---|---|---|"
for n in 100000 1000000 4000000; do
  ours=$(field ours $n 6); tiny=$(field tinyobj $n 6); scan=$(field scan $n 6)
  for r in ours tinyobj scan; do
    bytes=$(field $r $n 6); tris=$(field $r $n 11)
    awk -v r="$r" -v n="$n" -v b="$bytes" -v t="$tris" -v tiny="$tiny" -v scan="$scan" \
      'BEGIN { printf "| %s | %.1f M | %.0f | %.1f | %.2f | %.2f |\n", r, 2 * int(sqrt(n / 2) + 0.5)^2 / 1e6, b / 1e6, t, b / tiny, b / scan }'
  done
done
echo

# Peak memory on the 4 M triangle mesh, against the three output arrays.
echo "| OBJ reader | peak memory growth, MB | output arrays, MB | ratio |"
echo "|---|---|---|---|"
for r in ours tinyobj scan; do
  peaks=""
  for i in 1 2 3 4 5; do peaks="$peaks $(./bench/obj_peak_memory $r meshes/mesh_4000000.obj)"; done
  peak=$(echo "$peaks" | awk '{ for (i = 1; i <= NF; i += 2) print $i }' | median)
  arrays=$(echo "$peaks" | awk '{ print $2 }')
  awk -v r="$r" -v p="$peak" -v a="$arrays" 'BEGIN { printf "| %s | %.0f | %.0f | %.2f |\n", r, p / 1e6, a / 1e6, p / a }'
done
echo

# Frames per second at 640 x 480 in this display.
./bench/frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null | grep '_median"' > frames.csv
fps() { awk -F, -v name="\"frame/$1/real_time_median\"" '$1 == name { print $11 }' frames.csv; }
viewer=$(fps viewer); lean=$(fps viewer_without_redundant_state); bare=$(fps bare_clear_and_swap)
echo "| frame at 640 x 480 | frames/s | x viewer |"
echo "|---|---|---|"
for f in "viewer $viewer" "same six draws, no redundant state $lean" "bare loop, clear and swap $bare"; do
  echo "$f" | awk -v v="$viewer" '{ fps = $NF; $NF = ""; printf "| %s| %.0f | %.2f |\n", $0, fps, fps / v }'
done
echo

# Start-up: process start to its first swapped frame.
first_frame() {  # command -> median seconds of five runs
  for i in 1 2 3 4 5; do
    start=$(date +%s%N)
    LD_PRELOAD="$build/bench/libexit_after_first_frame.so" "$@" > /dev/null 2>&1 < /dev/null
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 ))"
  done | median
}
viewer_start=$(first_frame ./spotscene)
bare_start=$(first_frame ./bench/bare_window)
echo "| start-up to first frame | ms | x bare window |"
echo "|---|---|---|"
awk -v v="$viewer_start" -v b="$bare_start" 'BEGIN {
  printf "| viewer, five models and shaders | %.1f | %.2f |\n| bare window, same context | %.1f | 1.00 |\n", v / 1000, v / b, b / 1000 }'
