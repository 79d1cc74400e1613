// One reading of an OBJ input, for holding two readers to each other.
#pragma once

#include <cstdio>
#include <cstring>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "stdout_capture.h"
// (for Windows, where an unmappable stream is a scratch file)
#include "temp_stream.h"  // IWYU pragma: keep

struct ObjReading {
    bool ok = false;
    std::vector<glm::vec4> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    std::string messages;  // standard output
};

template <typename T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The same result, the same messages and the same three arrays bit for bit.
inline bool same_reading(const ObjReading& a, const ObjReading& b)
{
    return a.ok == b.ok && a.messages == b.messages && same_bits(a.positions, b.positions) &&
           same_bits(a.uvs, b.uvs) && same_bits(a.normals, b.normals);
}

// Any reader with loadOBJ's contract.
using ObjReader = bool (*)(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                           std::vector<glm::vec3>& normals);

// One reading of the file at `path`, its standard output captured. The arrays start
// with `already_there` placeholder elements, as a caller's arrays may.
inline ObjReading read_with(ObjReader reader, const std::string& path, size_t already_there = 0)
{
    ObjReading r;
    r.positions.assign(already_there, glm::vec4(7.0f));
    r.uvs.assign(already_there, glm::vec2(7.0f));
    r.normals.assign(already_there, glm::vec3(7.0f));
    const StdoutCapture capture;
    r.ok = reader(path.c_str(), r.positions, r.uvs, r.normals);
    r.messages = capture.text();
    return r;
}

// Any reader with readOBJ's contract: an open stream and the name its messages give.
using ObjStreamReader = bool (*)(std::FILE* file, const char* name, std::vector<glm::vec4>& positions,
                                 std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals);

// A stream of `bytes` (at least one) that no reader maps: a memory stream, or on
// Windows (where the reader maps nothing and there is no fmemopen) a scratch file.
inline std::FILE* unmappable_stream(const std::string& bytes)
{
#ifdef _WIN32
    std::FILE* file = open_temp_stream();
    if (file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size())
        std::rewind(file);
    return file;
#else
    return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
#endif
}

// One reading of `bytes` (at least one) from a stream no reader maps, its standard
// output captured.
inline ObjReading read_stream_with(ObjStreamReader reader, const std::string& bytes, const char* name)
{
    ObjReading r;
    const StdoutCapture capture;
    std::FILE* file = unmappable_stream(bytes);
    if (file) {
        r.ok = reader(file, name, r.positions, r.uvs, r.normals);
        std::fclose(file);
    }
    r.messages = capture.text();
    return r;
}
