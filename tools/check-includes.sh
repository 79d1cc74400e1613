#!/bin/sh
# tools/check-includes.sh [BUILD_DIR]   (make includes)
# Holds every C and C++ source that a Linux build compiles, and every header, to
# include what it uses: include-what-you-use (Debian's iwyu) over the compile
# database of a clang configuration in BUILD_DIR (default build-includes) that has
# the fuzz targets and the benchmarks too, with the libraries' headers mapped by
# tools/iwyu.imp. A header is checked with the source of its own name, or else
# through a one-line source that includes it, compiled as a source that uses it is.
# Prints one line per finding (a header to "add" that the file uses but gets only
# through another, or a "superfluous" one) and fails when there is any. The sources
# of macOS and Windows alone (lab/notices_kqueue.cpp, lab/notices_windows.cpp...)
# and what only they use are not seen.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build-includes}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
if ! command -v iwyu_tool > /dev/null 2>&1; then
  echo "include-what-you-use is not installed (Debian: apt-get install iwyu)" >&2
  exit 1
fi

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSPOTSCENE_SANITIZE=ON -DSPOTSCENE_BENCH=ON \
  > "$build/includes-configure.log" 2>&1 || { cat "$build/includes-configure.log"; exit 1; }
# The lab embeds the shipped shaders from a generated file.
cmake --build "$build" --target spotscene_lab_shaders > "$build/includes-build.log" 2>&1 ||
  { cat "$build/includes-build.log"; exit 1; }

# The database iwyu reads: each source once (drive/ is compiled into several
# programs), and a source for each header that no source of its name includes.
python3 - "$root" "$build" << 'PY'
import json, os, re, sys
root, build = sys.argv[1], os.path.abspath(sys.argv[2])
out = os.path.join(build, "includes")
os.makedirs(os.path.join(out, "headers"), exist_ok=True)
entries = {}
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    entries.setdefault(entry["file"], entry)
headers = {}
for folder in ["app", "bench", "common", "contract", "drive", "fuzz", "lab", "reference", "tests", "tools"]:
    for where, _, names in os.walk(os.path.join(root, folder)):
        headers.update({name: os.path.join(where, name) for name in names if name.endswith(".h")})
includers = {}  # a header's name: the sources and headers that include it
for path in list(entries) + list(headers.values()):
    for line in open(path, encoding="utf-8"):
        found = re.match(r'#include "([^"/]+\.h)"', line)
        if found:
            includers.setdefault(found.group(1), []).append(path)

def stem(path):
    return os.path.splitext(os.path.basename(path))[0]

def compiled_user(name, seen):
    for path in includers.get(name, []):
        if path in entries:
            return path
    for path in includers.get(name, []):
        if path not in seen:
            seen.add(path)
            user = compiled_user(os.path.basename(path), seen)
            if user:
                return user
    return None

for name, header in sorted(headers.items()):
    if any(path in entries and stem(path) == stem(name) for path in includers.get(name, [])):
        continue
    user = compiled_user(name, set())
    if user is None:
        print("not compiled here: " + os.path.relpath(header, root))
        continue
    source = os.path.join(out, "headers", stem(name) + ".cpp")
    with open(source, "w") as f:
        f.write('#include "%s"\n' % header)
    entry = dict(entries[user])
    entry["command"] = entry["command"].replace(user, source)
    entry["file"] = source
    entries[source] = entry
json.dump(list(entries.values()), open(os.path.join(out, "compile_commands.json"), "w"), indent=1)
PY

# Kept wherever they are, though iwyu would take them for unused: GLEW's header, which
# comes before GLFW's (or GLFW would bring in the system's gl.h); <cstddef>, size_t's
# own header, which iwyu takes from whichever C header comes with it; <sys/types.h>,
# which Microsoft's C library asks for before <sys/stat.h>; <initializer_list>, which
# the map gives with every container; and the lab's generated file of shader text.
iwyu_tool -p "$build/includes" -j "$jobs" -o clang -- -Xiwyu --mapping_file="$root/tools/iwyu.imp" \
  -Xiwyu --no_fwd_decls -Xiwyu --cxx17ns -Xiwyu '--keep=*/GL/glew.h' -Xiwyu '--keep=*/cstddef' \
  -Xiwyu '--keep=*/sys/types.h' -Xiwyu '--keep=*/initializer_list' -Xiwyu '--keep=*/shipped_shaders.inc' \
  > "$build/includes.log" 2>&1 || true
grep -v ': note: #includes/fwd-decls are correct$' "$build/includes.log" | sed "s|^$root/||" | sort -u \
  > "$build/includes-findings.log" || true
count=$(grep -c . "$build/includes-findings.log" || true)
if [ "$count" -gt 0 ]; then
  cat "$build/includes-findings.log"
  echo "include-what-you-use: $count findings (tools/iwyu.imp maps the libraries' headers)"
  exit 1
fi
echo "include-what-you-use: every source includes what it uses"
