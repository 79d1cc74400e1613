#!/bin/sh
# models_match_generator.sh MAKE_MODELS MODELS_DIR: models/ holds exactly what the
# generator writes, and says how to put it back when it does not.
d=$(mktemp -d) && "$1" "$d" && diff -r "$d" "$2"
s=$?
rm -rf "$d"
[ $s = 0 ] || echo 'models/ is not what make_models writes: put the shipped models back with' \
  'git checkout models/ or build/make_models models'
exit $s
