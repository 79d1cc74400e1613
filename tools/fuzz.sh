#!/bin/sh
# tools/fuzz.sh [SECONDS [WORKERS [TARGET...]]]
# Runs each libFuzzer target of fuzz/targets.txt (or only those named) for SECONDS
# (default 60) with WORKERS processes (default 1), from its seeds in tests/corpus/KIND
# with the dictionary fuzz/KIND.dict, keeping what it finds under
# build-sanitize/fuzz-corpus. Prints each target's CPU time, runs and coverage.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
wanted=" $* "
out=build-sanitize/fuzz-corpus
grep '^[a-z]' fuzz/targets.txt | while read -r target kind; do
  case "$wanted" in
    "  ") ;;
    *" $target "*) ;;
    *) continue ;;
  esac
  mkdir -p "$out/$target" "$out/$target-crashes"
  /usr/bin/time -f "$target: %U s user + %S s system CPU, %e s" \
    build-sanitize/fuzz/$target -fork="$workers" -max_total_time="$seconds" -max_len=8192 \
      -dict=fuzz/$kind.dict -artifact_prefix="$out/$target-crashes/" "$out/$target" tests/corpus/$kind \
      > "$out/$target.log" 2>&1 || echo "$target: FINDINGS, see $out/$target.log"
  grep -E "cov:" "$out/$target.log" | tail -n 1
  tail -n 1 "$out/$target.log"
done
