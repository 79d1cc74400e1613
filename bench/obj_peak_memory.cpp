// Peak memory of one reading: obj_peak_memory ours|tinyobj|scan MESH.obj
// Prints the growth of the peak resident set over the reading and the size of the
// three output arrays, in bytes.
#include <cstdio>
#include <cstring>
#include <string>

#include "readers.h"

namespace {

// A "VmRSS:" or "VmHWM:" figure of /proc/self/status, in bytes.
long status_bytes(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            std::sscanf(line + std::strlen(field), "%ld", &kb);
    if (f)
        std::fclose(f);
    return kb * 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: obj_peak_memory ours|tinyobj|scan MESH.obj\n");
        return 2;
    }
    const long before = status_bytes("VmRSS:");
    Corners out;
    if (!read_with(argv[1], argv[2], out))
        return 1;
    const long peak = status_bytes("VmHWM:");
    const size_t arrays = out.positions.size() * sizeof(glm::vec4) + out.uvs.size() * sizeof(glm::vec2) +
                          out.normals.size() * sizeof(glm::vec3);
    std::printf("%ld %zu\n", peak - before, arrays);
    return 0;
}
