// The plain word-by-word reading of an OBJ file with the C library's scan functions:
// the baseline of the reader's benchmarks and the reference its tests hold it to.
#pragma once

#include <cstdio>
#include <glm/glm.hpp>
#include <vector>

// Same contract and messages as loadOBJ.
bool scanOBJ(const char* path, std::vector<glm::vec4>& out_vertices, std::vector<glm::vec2>& out_uvs,
             std::vector<glm::vec3>& out_normals);

// Same contract and messages as readOBJ.
bool scanOBJStream(std::FILE* file, const char* name, std::vector<glm::vec4>& out_vertices,
                   std::vector<glm::vec2>& out_uvs, std::vector<glm::vec3>& out_normals);
