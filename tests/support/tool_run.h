// Running one of the tools (prepare_model, check_shaders, make_models) to its end.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
    int status = -1;  // -1 when it did not end within a minute
    std::string out, err;
};

// Runs `program` with `args` in the current directory, standard input at its end;
// `display` false runs it with no display in its environment.
ToolRun run_tool(const std::string& program, const std::vector<std::string>& args, bool display = true);

// Runs `program` as run_tool does (with no display), under a limit of `bytes` (a
// multiple of 512) on the size of the files it writes, as a full disk stops a write:
// with the limit's signal (SIGXFSZ) ignored, a write past it fails with EFBIG as one
// past a full disk's end fails with ENOSPC. Linux (the shell's ulimit and trap).
ToolRun run_tool_with_file_limit(const std::string& program, const std::vector<std::string>& args, long bytes);

// The lines of a text, without their line breaks.
std::vector<std::string> lines_of(const std::string& text);

// `text` with every occurrence of `from` replaced by `to`.
std::string replace_all(std::string text, const std::string& from, const std::string& to);
