#!/bin/sh
# Configures the project in a temporary tree with GoogleTest hidden: the configure
# says once that the tests are skipped, the viewer builds and no test is defined.
# usage: configure_without_gtest.sh SOURCE_DIR
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  cat "$dir/log"
  echo "FAILED: $1"
  exit 1
}
cmake -S "$1" -B "$dir" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$dir/log" 2>&1 || fail "configure"
[ "$(grep -c 'tests are skipped' "$dir/log")" = 1 ] || fail "one line saying the tests are skipped"
grep -qx -- '-- GoogleTest not found: the tests are skipped' "$dir/log" || fail "the line's text"
cmake --build "$dir" --target spotscene -j 2 >>"$dir/log" 2>&1 || fail "the viewer builds"
[ -z "$(cd "$dir" && ctest -N | grep 'Test *#')" ] || fail "no test defined"
