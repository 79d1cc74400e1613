// libFuzzer target: the shader file reader on any bytes, through a temporary file.
// It must hand back exactly the file's bytes and a terminating NUL.
#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "scratch_file.h"
#include "shader_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFile scratch{scratch_file_path("shader-fuzz", ".glsl")};
    const std::string& path = scratch.path;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    const GLchar* text = ReadShader(path.c_str());
    if (!text || std::memcmp(text, data, size) != 0 || text[size] != '\0')
        __builtin_trap();
    delete[] text;
    return 0;
}
