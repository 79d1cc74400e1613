// Running one of the tools (prepare_model, check_shaders) to its end.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
    int status = -1;  // -1 when it did not end within a minute
    std::string out, err;
};

// Runs `program` with `args` in the current directory, standard input at its end.
ToolRun run_tool(const std::string& program, const std::vector<std::string>& args);

// The lines of a text, without their line breaks.
std::vector<std::string> lines_of(const std::string& text);
