#!/bin/sh
# Builds the Windows (x86-64, mingw-w64) GLFW, GLEW, GLM, fast_float, tinyobjloader,
# GoogleTest and Dear ImGui (for the lab) that the cross-build links, from Debian's own
# source packages, once per build tree.
# usage: windows-deps.sh DIR    (installs into DIR/prefix, then writes DIR/prefix/done)
#
# The sources come through a private apt configuration (the machine's Debian
# sources as deb-src, with lists and cache under DIR/apt), so the machine's apt
# setup is left as it is.
set -e
dir=$(mkdir -p "$1" && cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
prefix="$dir/prefix"
rm -rf "$prefix"
jobs=${JOBS:-6}
apt="$dir/apt"
# The distribution's own list of archives (Debian's, or Ubuntu's on the CI machines).
system_sources=$(ls /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list.d/ubuntu.sources 2>/dev/null | head -n 1)
if [ -z "$system_sources" ]; then
  echo "windows-deps: no /etc/apt/sources.list.d/debian.sources (or ubuntu.sources) to take the archive from" >&2
  exit 1
fi
mkdir -p "$apt/sources" "$apt/state/lists/partial" "$apt/cache/archives/partial" "$dir/src"
sed 's/^Types:.*/Types: deb-src/' "$system_sources" >"$apt/sources/debian-src.sources"
apt_private() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources" \
    -o Dir::State="$apt/state" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root "$@"
}
apt_private update >"$apt/update.log" 2>&1 || { cat "$apt/update.log" >&2; exit 1; }

# Fetches and unpacks one source package into DIR/src/PACKAGE and prints that path.
unpack() {
  rm -rf "$dir/src/$1" && mkdir -p "$dir/src/$1/fetch"
  (cd "$dir/src/$1/fetch" && apt_private source --download-only "$1") >"$dir/src/$1.log" 2>&1 || true
  dsc=$(ls "$dir/src/$1/fetch/"*.dsc 2>/dev/null | head -n 1)
  if [ -n "$dsc" ] && dpkg-source -x "$dsc" "$dir/src/$1/tree" >>"$dir/src/$1.log" 2>&1; then
    echo "$dir/src/$1/tree"
    return
  fi
  # apt checks every file it keeps against the signed index; when the archive lacks
  # the Debian part, the upstream tarball it has is still the package's source.
  orig=$(ls "$dir/src/$1/fetch/"*.orig.tar.* 2>/dev/null | head -n 1)
  if [ -z "$orig" ]; then
    cat "$dir/src/$1.log" >&2
    exit 1
  fi
  echo "windows-deps: $1: the archive lacks its Debian part; building the upstream source $(basename "$orig")" >&2
  mkdir -p "$dir/src/$1/tree"
  tar -xf "$orig" -C "$dir/src/$1/tree" --strip-components=1
  echo "$dir/src/$1/tree"
}

# Configures, builds and installs one CMake project for the target.
build() {
  name=$1 source=$2
  shift 2
  echo "windows-deps: building $name"
  cmake -S "$source" -B "$dir/build/$name" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$dir/build/$name.log" 2>&1 &&
    cmake --build "$dir/build/$name" -j "$jobs" >>"$dir/build/$name.log" 2>&1 &&
    cmake --install "$dir/build/$name" >>"$dir/build/$name.log" 2>&1 ||
    { tail -n 40 "$dir/build/$name.log" >&2; exit 1; }
}

mkdir -p "$dir/build"
build glfw "$(unpack glfw3)" -DBUILD_SHARED_LIBS=ON -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
build glew "$(unpack glew)/build/cmake" -DBUILD_UTILS=OFF
build glm "$(unpack glm)" -DGLM_TEST_ENABLE=OFF
build fast_float "$(unpack fast-float)" -DFASTFLOAT_TEST=OFF
build tinyobjloader "$(unpack tinyobjloader)"
build googletest "$(unpack googletest)" -DBUILD_GMOCK=OFF
# Dear ImGui has no build of its own: cmake/imgui builds its sources with the GLFW and
# OpenGL 3 backends and installs the package imgui::imgui.
build imgui "$here/cmake/imgui" -DIMGUI_SOURCE_DIR="$(unpack imgui)" -DCMAKE_PREFIX_PATH="$prefix"
touch "$prefix/done"
