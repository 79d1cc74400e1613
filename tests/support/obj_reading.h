// One reading of an OBJ input, for holding two readers to each other.
#pragma once

#include <cstring>
#include <glm/glm.hpp>
#include <string>
#include <vector>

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
