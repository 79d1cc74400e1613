// Command-line handling shared by the tools (prepare_model, check_shaders).
#pragma once

// True when any argument is "--help" or "-h".
bool wants_help(int argc, char** argv);

// Prints "TOOL: PROBLEM" on standard error and returns 1, the tools' failure status.
int fail(const char* tool, const char* format, ...)
#if defined(__GNUC__) || defined(__clang__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Prints the problem and the usage line on standard error and returns 1.
int usage_error(const char* tool, const char* usage, const char* problem);
