#!/bin/sh
# Builds the libraries the libc++ build (the macOS stand-in) links, with clang and
# libc++, once per build tree: GLFW (X11 only), Dear ImGui (tools' imgui package, with
# its GLFW and OpenGL 3 backends), fast_float and tinyobjloader from Debian's next
# release (suite trixie), at the versions Homebrew and vcpkg ship rather than Debian
# 12's, and GoogleTest from Debian 12's /usr/src/googletest. GLEW and GLM are Debian
# 12's own (C, and headers only).
# usage: libcxx-deps.sh DIR    (installs into DIR/prefix, then writes DIR/prefix/done)
#
# The archive is the machine's Debian archive, or DEBIAN_ARCHIVE (an Ubuntu machine
# has no Debian archive of its own; see debian-sources.sh).
set -e
dir=$(mkdir -p "$1" && cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
prefix="$dir/prefix"
jobs=${JOBS:-6}
toolchain="$here/cmake/clang-libcxx.cmake"
. "$here/tools/debian-sources.sh"
rm -rf "$prefix"

sources=$(apt_sources_of_debian trixie)
apt_setup "$sources"
build glfw "$(unpack glfw3)" -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
  -DGLFW_BUILD_DOCS=OFF
build imgui "$here/cmake/imgui" -DIMGUI_SOURCE_DIR="$(unpack imgui)" -DCMAKE_PREFIX_PATH="$prefix"
build fast_float "$(unpack fast-float)" -DFASTFLOAT_TEST=OFF
build tinyobjloader "$(unpack tinyobjloader)" -DBUILD_TESTING=OFF
build googletest /usr/src/googletest -DBUILD_GMOCK=OFF
touch "$prefix/done"
