#!/bin/sh
# usage: tools_utf8_names.sh DIR PREPARE_MODEL MAKE_MODELS [EMULATOR...]
# prepare_model and make_models write files named with other than ASCII characters,
# given in UTF-8, under those very names, and leave no temporary beside them: on
# Windows (a cross-build's programs run under EMULATOR, wine) the names reach them in
# UTF-8 through the code page of their manifest. DIR is made afresh, and removed when
# all is well.
set -u
dir=$1 prepare=$2 make=$3
shift 3
rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
export LC_ALL=C.UTF-8  # wine takes the arguments in the locale's character set
e=$(printf '\303\250')  # e with grave, in UTF-8
printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 4 3\n' > in.obj
mkdir "dossier-$e"
"$@" "$prepare" in.obj "mod${e}le.obj" > /dev/null
"$@" "$make" "dossier-$e"
got=$(ls -A . "dossier-$e")
want=$(printf '.:\ndossier-%s\nin.obj\nmod%sle.obj\n\ndossier-%s:\ncylinder.obj\nhalf_circle.obj\noctahedron.obj\nsphere.obj\nunitcube.obj' "$e" "$e" "$e")
if [ "$got" != "$want" ]; then
  printf 'the files written are not those named:\n%s\nin place of\n%s\n' "$got" "$want"
  exit 1
fi
grep -q '^f 1/1/1 2/1/2 4/1/4$' "mod${e}le.obj" || { echo "mod${e}le.obj is not the model"; exit 1; }
cd .. && rm -rf "$dir"
