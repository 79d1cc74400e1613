// Command-line handling shared by the tools (prepare_model, check_shaders).
#pragma once

#include <cstdio>

// True when any argument is "--help" or "-h".
bool wants_help(int argc, char** argv);

// Prints "TOOL: PROBLEM" on standard error and returns 1, the tools' failure status.
// With mingw-w64 the format is checked as the printf it uses does it (its own C99 one
// or msvcrt.dll's), which its <cstdio> names.
int fail(const char* tool, const char* format, ...)
#if defined(__MINGW_PRINTF_FORMAT)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)))
#elif defined(__GNUC__) || defined(__clang__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Prints the problem and the usage line on standard error and returns 1.
int usage_error(const char* tool, const char* usage, const char* problem);
