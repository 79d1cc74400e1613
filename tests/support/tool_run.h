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

// The lines of a text, without their line breaks.
std::vector<std::string> lines_of(const std::string& text);

// `text` with every occurrence of `from` replaced by `to`.
std::string replace_all(std::string text, const std::string& from, const std::string& to);
