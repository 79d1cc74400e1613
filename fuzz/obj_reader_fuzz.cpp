// libFuzzer target: the OBJ reader on any bytes, from a memory stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "obj_reader.h"
#include "stdout_capture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const StdoutCapture quiet(StdoutCapture::Keep::Nothing);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (file) {
        std::vector<glm::vec4> positions;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec3> normals;
        const bool ok = readOBJ(file, "fuzz.obj", positions, uvs, normals);
        std::fclose(file);
        if (positions.size() != uvs.size() || uvs.size() != normals.size() || (!ok && !positions.empty()))
            __builtin_trap();
    }
    return 0;
}
