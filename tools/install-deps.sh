#!/bin/sh
# Installs the Debian packages that `make run`, `make lab`, `make test` or `make bench` needs.
# As root it runs apt-get; otherwise it prints the command to run and stops.
set -e

build="cmake make g++ libglfw3-dev libglew-dev libglm-dev libfast-float-dev libgl-dev libgl1-mesa-dri \
libtinyobjloader-dev"
headless="xvfb xauth x11-utils xdotool imagemagick"
# The lab's Dear ImGui (its GLFW and OpenGL 3 backends inside; its fonts need libstb).
lab="libimgui-dev libstb-dev pkg-config"
# (iwyu, include-what-you-use, for make includes)
testing="libgtest-dev apitrace glslang-tools valgrind clang assimp-testmodels iwyu"
# The other platforms' builds: libc++ (Apple's C++ library) and the Windows
# cross-build, whose libraries are built from Debian's sources (dpkg-dev unpacks
# them; the libc++ build's come from Debian's next release, whose keys
# debian-archive-keyring holds, and its GLFW needs the X11 headers) and whose
# program runs under wine.
platforms="libc++-dev libc++abi-dev mingw-w64 wine64 dpkg-dev xz-utils debian-archive-keyring
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libxext-dev"

case "$1" in
  run) need="$build $headless" ;;
  lab) need="$build $lab $headless" ;;
  test) need="$build $lab $headless $testing $platforms" ;;
  bench) need="$build $lab $headless $testing $platforms" ;;  # fast_obj and rapidobj: SPOTSCENE_THIRD_PARTY
  *) echo "usage: $0 run|lab|test|bench" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "Not a Debian system: install GLFW 3.3, GLEW, GLM, CMake and a C++17 compiler yourself (see docs/building.md)."
  exit 0
fi

# clang's sanitizer runtime is packaged per clang version (libclang-rt-14-dev on
# Debian 12, libclang-rt-18-dev on Ubuntu 24.04): the one of the clang installed, or
# else of the clang that apt would install.
clang_major() {
  { clang --version 2>/dev/null || apt-cache depends clang 2>/dev/null; } |
    sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p; s/.*Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1
}
case "$1" in
  test | bench)
    major=$(clang_major)
    if [ -z "$major" ] && [ "$(id -u)" -eq 0 ]; then
      apt-get update -q >/dev/null && major=$(clang_major)
    fi
    if [ -n "$major" ]; then need="$need libclang-rt-$major-dev"; fi ;;
esac

missing=""
for p in $need; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install$missing"
  exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends $missing
