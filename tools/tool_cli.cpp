#include "tool_cli.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool wants_help(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

int fail(const char* tool, const char* format, ...)
{
    std::fprintf(stderr, "%s: ", tool);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return 1;
}

int usage_error(const char* tool, const char* usage, const char* problem)
{
    std::fprintf(stderr, "%s: %s\nusage: %s (--help explains)\n", tool, problem, usage);
    return 1;
}
