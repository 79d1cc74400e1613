# clang with LLVM's C++ library (libc++, the one Apple ships) in place of libstdc++:
# the macOS stand-in of make test, and the libraries it links (tools/libcxx-deps.sh).
# usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/clang-libcxx.cmake
#              -DCMAKE_PREFIX_PATH=<where the libc++ builds of the libraries are installed>
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-stdlib=libc++")
