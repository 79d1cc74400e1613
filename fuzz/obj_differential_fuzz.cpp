// libFuzzer target: the OBJ reader against the word-by-word reading with the C
// library's scan functions, on the same bytes. They must agree on the result, on the
// three arrays bit for bit and on every message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "obj_reader.h"
#include "scan_obj_reader.h"

namespace {

struct Reading {
    bool ok;
    std::vector<glm::vec4> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    std::string messages;
};

template <typename Reader>
Reading read_with(Reader reader, const uint8_t* data, size_t size)
{
    Reading r{};
    char* text = nullptr;
    size_t length = 0;
    std::FILE* shown = stdout;
    stdout = open_memstream(&text, &length);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    r.ok = reader(file, "fuzz.obj", r.positions, r.uvs, r.normals);
    std::fclose(file);
    std::fclose(stdout);
    stdout = shown;
    r.messages.assign(text, length);
    std::free(text);
    return r;
}

template <typename T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;  // a memory stream needs at least one byte; the tests cover the empty file
    const Reading fast = read_with(readOBJ, data, size);
    const Reading plain = read_with(scanOBJStream, data, size);
    if (fast.ok != plain.ok || fast.messages != plain.messages || !same_bits(fast.positions, plain.positions) ||
        !same_bits(fast.uvs, plain.uvs) || !same_bits(fast.normals, plain.normals)) {
        std::fprintf(stderr, "readers disagree\nfast:  %d %zu %s\nplain: %d %zu %s\n", fast.ok,
                     fast.positions.size(), fast.messages.c_str(), plain.ok, plain.positions.size(),
                     plain.messages.c_str());
        __builtin_trap();
    }
    return 0;
}
