// Reading a GLSL compiler's or linker's log into problems a learner can act on: the
// stage, the file, the line and that line of the source.
#pragma once

#include <string>
#include <vector>

struct ShaderProblem {
    std::string stage;        // "vertex shader", "fragment shader", "link", "contract"
    std::string file;         // the source's path; empty for the linker's and the contract's
    int line = 0;             // 1-based; 0 when the message names none
    std::string message;      // the log's text after the place, as the GL wrote it
    std::string source_line;  // line `line` of the source, when it has one
};

// One problem per non-empty log line. A place is read in each form drivers write it:
// "0:12(5): error: ..." (Mesa), "0:12: error: ..." and "ERROR: 0:12: ..." (others),
// "0(12) : error ..." (NVIDIA); a line without one keeps its whole text as the message.
std::vector<ShaderProblem> read_compile_log(const std::string& log, const std::string& stage, const std::string& file,
                                            const std::string& source);

// Line `number` (1-based) of `source`, without its line end; empty when there is none.
std::string source_line_at(const std::string& source, int number);

// "../lighting.frag:12: fragment shader: error: ..." and, when known, the source line
// below it indented: the form editors and terminals jump to.
std::string describe(const ShaderProblem& problem);
