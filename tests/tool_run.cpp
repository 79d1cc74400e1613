#include "tool_run.h"

#include <filesystem>
#include <sstream>

#include "process_support.h"

ToolRun run_tool(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const Started started = start(argv, ".");
    ToolRun run;
    run.status = wait_for_exit(started.pid, 60.0);
    run.out = read_file(started.out_path);
    run.err = read_file(started.err_path);
    std::filesystem::remove_all(std::filesystem::path(started.out_path).parent_path());
    return run;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
