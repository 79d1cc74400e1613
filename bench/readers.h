// The three OBJ readers the benchmarks compare, behind one signature.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

struct Corners {
    std::vector<glm::vec4> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
};

// "ours" (loadOBJ), "tinyobj" (tinyobjloader, then flattened into the same arrays)
// or "scan" (the word-by-word reading with the C library's scan functions).
bool read_with(const std::string& reader, const char* path, Corners& out);
