#include "tool_cli.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Copying a ToolText copies only its pointers, so the strings must outlive every later message.
ToolText current = {"tool", "", ""};

bool wants_help(int argc, char** argv)
{
    // Starts past the program's name; a match counts anywhere, even where another option's value
    // would stand.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

}  // namespace

int tool_main(const ToolText& tool, int argc, char** argv, int (*run)(int argc, char** argv))
{
    current = tool;
    if (!wants_help(argc, argv))
        return run(argc, argv);
    std::printf("usage: %s\n%s", tool.usage, tool.help);
    return 0;
}

int fail(const char* format, ...)
{
    // The line is built in pieces and ended below, so formats carry no newline.
    std::fprintf(stderr, "%s: ", current.name);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return 1;
}

int usage_error(const char* problem)
{
    // A percent sign in the problem prints as it is, unlike in fail's format.
    std::fprintf(stderr, "%s: %s\nusage: %s (--help explains)\n", current.name, problem, current.usage);
    return 1;
}

void rerun_under_xvfb(const char* marker, int argc, char** argv)
{
#ifndef _WIN32
    if (std::getenv(marker))
        return;
    setenv(marker, "1", 1);
    char xvfb_run[] = "xvfb-run", any_display[] = "-a";
    std::vector<char*> args = {xvfb_run, any_display};
    args.insert(args.end(), argv, argv + argc);
    args.push_back(nullptr);
    execvp(xvfb_run, args.data());
#else
    (void)marker;
    (void)argc;
    (void)argv;
#endif
}
