// Shader text that no driver should be handed, for the tests of the preprocessor's
// screening, of check_shaders and of the lab.
#pragma once

#include <string>

// "#define A0 1" and A1 to A60, each twice the one before (61 lines), then `use`: a
// line naming A60 is 2^60 copies of A0 once expanded.
inline std::string doubling_macros(const std::string& use)
{
    std::string text = "#define A0 1\n";
    for (int i = 1; i <= 60; ++i)
        text += "#define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + "+A" + std::to_string(i - 1) + ")\n";
    return text + use;
}
