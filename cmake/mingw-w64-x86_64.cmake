# Cross-building for 64-bit Windows with Debian's mingw-w64 (x86_64-w64-mingw32).
# usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#              -DCMAKE_PREFIX_PATH=<where the Windows GLFW, GLEW, GLM... are installed>
# The posix thread model is chosen: with g++ 12 only it gives std::thread and
# std::mutex. Programs link libgcc, libstdc++ and winpthread statically (-static:
# Windows' own libraries stay DLLs, their import libraries are plain archives), so
# they need no runtime DLL beside their libraries'.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Libraries and headers come from the target's own tree only (and from the
# prefixes given in CMAKE_PREFIX_PATH), never from the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# mingw-w64's own C99 printf and scanf rather than the old msvcrt.dll's, which lack
# %zu and friends (MSVC's C library has them).
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
