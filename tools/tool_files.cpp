#include "tool_files.h"

#include <string>

#include "tool_cli.h"
#include "whole_file.h"

// On Windows the C library converts the program's arguments from the system's UTF-16,
// so they are valid UTF-8, and u8path (which throws on anything else) takes them.
std::filesystem::path utf8_path(const char* utf8) { return std::filesystem::u8path(utf8); }

bool write_whole_output(const char* path, const std::function<bool(std::FILE*)>& write)
{
    WriteFailure failure;
    if (write_whole_stream(path, write, failure))
        return true;
    fail("cannot write %s: %s", path, failure.reason.c_str());
    return false;
}
