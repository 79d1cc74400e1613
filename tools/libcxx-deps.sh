#!/bin/sh
# Builds the libraries the libc++ build (the macOS stand-in) links, with clang and
# libc++, once per build tree: GLFW (X11 only), Dear ImGui (as the package of
# cmake/imgui, its GLFW and OpenGL 3 backends compiled in), fast_float and
# tinyobjloader from Debian's next release (suite trixie), at the versions Homebrew and
# vcpkg ship rather than Debian 12's, and GoogleTest from Debian 12's
# /usr/src/googletest. GLEW (a C library) and GLM (headers only) are the machine's own.
# usage: libcxx-deps.sh DIR    (installs into DIR/prefix, then writes DIR/prefix/done)
#
# The archive is the machine's Debian archive, or DEBIAN_ARCHIVE (an Ubuntu machine
# has no Debian archive of its own; see debian-sources.sh).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/debian-sources.sh"
begin "$1" "$here/cmake/clang-libcxx.cmake"

sources=$(apt_sources_of_debian trixie)
apt_setup "$sources"
build glfw "$(unpack glfw3)" -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
  -DGLFW_BUILD_DOCS=OFF
build imgui "$here/cmake/imgui" -DIMGUI_SOURCE_DIR="$(unpack imgui)" -DCMAKE_PREFIX_PATH="$prefix"
build fast_float "$(unpack fast-float)" -DFASTFLOAT_TEST=OFF
build tinyobjloader "$(unpack tinyobjloader)" -DBUILD_TESTING=OFF
build googletest /usr/src/googletest -DBUILD_GMOCK=OFF
touch "$prefix/done"
