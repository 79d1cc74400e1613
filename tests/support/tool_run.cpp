#include "tool_run.h"

#include <cstddef>
#include <sstream>

#include "child_process.h"
#include "temp_files.h"

ToolRun run_tool(const std::string& program, const std::vector<std::string>& args, bool display)
{
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const Started started = start(argv, ".", display);
    ToolRun run;
    run.status = wait_for_exit(started.pid, 60.0);
    run.out = read_file(started.out_path);
    run.err = read_file(started.err_path);
    return run;
}

// The shell's trap leaves the signal ignored across exec.
ToolRun run_tool_with_file_limit(const std::string& program, const std::vector<std::string>& args, long bytes)
{
    std::vector<std::string> shell = {
        "-c", "trap '' XFSZ; ulimit -f " + std::to_string(bytes / 512) + " && exec \"$@\"", "sh", program};
    shell.insert(shell.end(), args.begin(), args.end());
    return run_tool("/bin/sh", shell, false);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
