#!/bin/sh
# Runs each libFuzzer target for SECONDS (default 60) with WORKERS processes (default 1),
# from the seed corpus in tests/corpus, keeping what it finds under build-sanitize/fuzz-corpus.
# Prints each target's CPU time, runs and coverage.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
out=build-sanitize/fuzz-corpus
for target in obj_reader_fuzz obj_differential_fuzz shader_reader_fuzz; do
  case $target in
    shader*) seeds=tests/corpus/shader ;;
    *) seeds=tests/corpus/obj ;;
  esac
  mkdir -p "$out/$target" "$out/$target-crashes"
  /usr/bin/time -f "$target: %U s user + %S s system CPU" \
    build-sanitize/fuzz/$target -fork="$workers" -max_total_time="$seconds" -max_len=8192 \
      -dict=fuzz/obj.dict -artifact_prefix="$out/$target-crashes/" "$out/$target" "$seeds" \
      > "$out/$target.log" 2>&1 || echo "$target: FINDINGS, see $out/$target.log"
  grep -E "DONE|cov:" "$out/$target.log" | tail -n 1
  tail -n 1 "$out/$target.log"
done
