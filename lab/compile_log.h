// Reading a GLSL compiler's or linker's log into problems a learner can act on: the
// stage, the file, the line and that line of the source.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ShaderProblem {
    std::string stage;        // "vertex shader", "fragment shader", "link", "contract"
    std::string file;         // the source's path; empty for the linker's and the contract's
    int line = 0;             // 1-based, of the file; 0 when the message names none
    std::string message;      // the log's text after the place, as the GL wrote it
    std::string source_line;  // line `line` of the source, when it has one
    int compiler_line = 0;    // the log's number for the line, where a #line made it other than `line`
};

// One problem per non-empty log line. A place is read in each form drivers write it:
// "0:12(5): error: ..." (Mesa), "0:12: error: ..." and "ERROR: 0:12: ..." (others),
// "0(12) : error ..." (NVIDIA); a line without one keeps its whole text as the message.
// The log's line numbers are the compiler's: after a "#line N" they are turned back
// into the file's (compiler_line_numbers). The source's lines are indexed once, so a
// log of thousands of problems over a source of megabytes reads in linear time.
std::vector<ShaderProblem> read_compile_log(const std::string& log, const std::string& stage, const std::string& file,
                                            const std::string& source);

// A problem the lab finds itself at `line` of `source`, with that line.
ShaderProblem source_problem(const std::string& stage, const std::string& file, const std::string& source, int line,
                             const std::string& message);

// "../lighting.frag:12: fragment shader: error: ..." and, when known, the source line
// below it indented (its first kQuotedChars characters): the form editors and
// terminals jump to. After a #line, the compiler's number for the line follows the stage.
constexpr size_t kQuotedChars = 160;
std::string describe(const ShaderProblem& problem);

// What the banner keeps of a report's lines: the first kBannerLines, then one line
// saying how many more there are (the console has every one).
constexpr size_t kBannerLines = 40;
std::vector<std::string> banner_share(const std::vector<std::string>& lines);
