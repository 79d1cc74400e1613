#!/bin/sh
# Builds the Windows (x86-64, mingw-w64) GLFW, GLEW, GLM, fast_float, tinyobjloader,
# GoogleTest and Dear ImGui (for the lab, with stb's PNG writer) that the cross-build
# links, from Debian's own source packages, once per build tree.
# usage: windows-deps.sh DIR    (installs into DIR/prefix, then writes DIR/prefix/done)
#
# The sources are those of the machine's own release (Debian's, or Ubuntu's on the CI
# machines), through the private apt configuration of debian-sources.sh under DIR/apt.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/debian-sources.sh"
begin "$1" "$here/cmake/mingw-w64-x86_64.cmake"

sources=$(apt_sources_of_machine)
apt_setup "$sources"
build glfw "$(unpack glfw3)" -DBUILD_SHARED_LIBS=ON -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
  -DGLFW_BUILD_DOCS=OFF
build glew "$(unpack glew)/build/cmake" -DBUILD_UTILS=OFF
build glm "$(unpack glm)" -DGLM_TEST_ENABLE=OFF
build fast_float "$(unpack fast-float)" -DFASTFLOAT_TEST=OFF
build tinyobjloader "$(unpack tinyobjloader)"
build googletest "$(unpack googletest)" -DBUILD_GMOCK=OFF
# Dear ImGui has no build of its own: cmake/imgui builds its sources with the GLFW and
# OpenGL 3 backends and installs the package imgui::imgui.
build imgui "$here/cmake/imgui" -DIMGUI_SOURCE_DIR="$(unpack imgui)" -DCMAKE_PREFIX_PATH="$prefix"
# The lab's PNG writer is one header with no build: Debian's (libstb-dev), where the
# lab's CMake looks for it in every tree.
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
touch "$prefix/done"
