// libFuzzer target: the lab's reading of a compiler's log against its source, on any
// bytes: the log before the first NUL byte, the source after it. Every problem must
// come from a line of the log, quote only a line of the source, and be described; the
// banner's share of them must keep to its size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compile_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(input.find('\0'), input.size());
    const std::string log = input.substr(0, split);
    const std::string source = split < input.size() ? input.substr(split + 1) : "";
    const std::vector<ShaderProblem> problems = read_compile_log(log, "fragment shader", "f.frag", source);
    const size_t log_lines = static_cast<size_t>(std::count(log.begin(), log.end(), '\n')) + 1;
    if (problems.size() > log_lines)
        __builtin_trap();
    std::vector<std::string> lines;
    for (const ShaderProblem& p : problems) {
        if (p.line < 0 || p.source_line.size() > source.size() ||
            (!p.source_line.empty() && source.find(p.source_line) == std::string::npos))
            __builtin_trap();
        lines.push_back(describe(p));
    }
    if (banner_share(lines).size() > std::min(lines.size(), kBannerLines + 1))
        __builtin_trap();
    return 0;
}
