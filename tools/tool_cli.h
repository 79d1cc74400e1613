// The command line shared by the tools (prepare_model, check_shaders, make_models):
// their help, their usage errors, their failure lines and the shape of their main.
#pragma once

// (mingw-w64 names its printf format for fail in <cstdio>.)
#include <cstdio>  // IWYU pragma: keep

// What a tool says of itself: its name (the first word of its messages), its usage line
// and the help that --help prints after it.
struct ToolText {
    const char* name;
    const char* usage;
    const char* help;
};

// The tools' main: with "--help" or "-h" among the arguments, prints "usage: USAGE" and
// the help on standard output and returns 0; otherwise returns run(argc, argv). From
// here on fail and usage_error name this tool.
int tool_main(const ToolText& tool, int argc, char** argv, int (*run)(int argc, char** argv));

// Prints "TOOL: PROBLEM" on standard error and returns 1, the tools' failure status.
// With mingw-w64 the format is checked as the printf it uses does it (its own C99 one
// or msvcrt.dll's), which its <cstdio> names.
int fail(const char* format, ...)
#if defined(__MINGW_PRINTF_FORMAT)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)))
#elif defined(__GNUC__) || defined(__clang__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Prints "TOOL: PROBLEM" and the usage line on standard error and returns 1.
int usage_error(const char* problem);

// For a program that needs a display and finds none: runs it again, with the same
// arguments, under "xvfb-run -a", the environment variable `marker` set so that it
// happens once. Returns only when it cannot (already rerun, no xvfb-run, Windows).
void rerun_under_xvfb(const char* marker, int argc, char** argv);
