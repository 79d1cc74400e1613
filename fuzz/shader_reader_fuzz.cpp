// libFuzzer target: the shader file reader on any bytes, through a temporary file.
// It must hand back exactly the file's bytes and a terminating NUL.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shader_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* tmp = std::getenv("TMPDIR");
    static const std::string path =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/shader-fuzz-" + std::to_string(getpid()) + ".glsl";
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
