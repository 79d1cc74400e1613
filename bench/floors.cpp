// The floors under any reading of a mesh: what the file and the result cost before a
// single number is converted. POSIX (mmap), like the rest of the benchmark.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <glm/glm.hpp>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "readers.h"

namespace {

volatile size_t sink;  // keeps the touching from being optimised away

// Maps the file, hands its bytes to `use`, unmaps it.
template <typename Use>
bool with_mapped(const char* path, Use use)
{
    const int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (data == MAP_FAILED)
        return false;
    use(static_cast<const char*>(data), size);
    munmap(data, size);
    return true;
}

}  // namespace

bool mapFloor(const char* path, std::vector<glm::vec4>&, std::vector<glm::vec2>&, std::vector<glm::vec3>&)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return with_mapped(path, [page](const char* bytes, size_t size) {
        size_t sum = 0;
        for (size_t at = 0; at < size; at += page)
            sum += static_cast<unsigned char>(bytes[at]);
        sink = sum;
    });
}

bool passFloor(const char* path, std::vector<glm::vec4>&, std::vector<glm::vec2>&, std::vector<glm::vec3>&)
{
    return with_mapped(path, [](const char* bytes, size_t size) {
        sink = static_cast<size_t>(std::count(bytes, bytes + size, '\n'));
    });
}

bool arraysFloor(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                 std::vector<glm::vec3>& normals)
{
    std::FILE* file = std::fopen(path, "r");
    char line[256] = "";
    const bool read = file && std::fgets(line, sizeof line, file);
    if (file)
        std::fclose(file);
    // The word before "triangles" in the first line.
    const char* word = read ? std::strstr(line, " triangles") : nullptr;
    while (word && word > line && word[-1] != ' ')
        --word;
    const long triangles = word ? std::atol(word) : 0;
    if (triangles <= 0)
        return false;
    const size_t corners = 3 * static_cast<size_t>(triangles);
    positions.resize(positions.size() + corners, glm::vec4(0.0f));
    uvs.resize(uvs.size() + corners, glm::vec2(0.0f));
    normals.resize(normals.size() + corners, glm::vec3(0.0f));
    return true;
}
