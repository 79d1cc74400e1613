// libFuzzer target: the preprocessor pass and the declaration reading that check_shaders
// grades a pair with, the screening the lab and check_shaders give every shader, and
// the compiler's line numbers, on any text. They must end on every input without
// growing it without bound (and without undefined behaviour, which the sanitizers
// stop at), read a block's layout only as one of the three there are, refuse at a line
// of the text, and number every line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "glsl_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    // At most the source, the replacement text, and two spaces around each replacement
    // (each but the last of a chain charged a byte of replacement at least).
    const std::string text = preprocess_glsl(source);
    if (text.size() > 3 * (size + kMaxExpansionBytes))
        __builtin_trap();
    std::map<std::string, std::vector<std::string>> layouts;
    read_block_layouts(text, layouts);
    for (const auto& block : layouts)
        for (const std::string& layout : block.second)
            if (layout != "std140" && layout != "shared" && layout != "packed")
                __builtin_trap();
    declared_array_size(text, "LightOn");

    const size_t lines = static_cast<size_t>(std::count(source.begin(), source.end(), '\n')) + 1;
    const GlslRefusal refusal = screen_glsl(source);
    if (refusal.line < 0 || static_cast<size_t>(refusal.line) > lines || (refusal.line == 0) != refusal.reason.empty())
        __builtin_trap();
    if (compiler_line_numbers(source).size() > lines)
        __builtin_trap();
    return 0;
}
