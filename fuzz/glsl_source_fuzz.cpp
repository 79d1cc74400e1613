// libFuzzer target: the preprocessor pass and the declaration reading that check_shaders
// grades a pair with, on any text. They must end on every input without growing it
// without bound, and read a block's layout only as one of the three there are.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "glsl_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    const std::string text = preprocess_glsl(source);
    if (text.size() > size + (size_t(1) << 23))
        __builtin_trap();
    std::map<std::string, std::vector<std::string>> layouts;
    read_block_layouts(text, layouts);
    for (const auto& block : layouts)
        for (const std::string& layout : block.second)
            if (layout != "std140" && layout != "shared" && layout != "packed")
                __builtin_trap();
    declared_array_size(text, "LightOn");
    return 0;
}
