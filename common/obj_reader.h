// Reader for the OBJ subset of the viewer's models: triangles whose every corner
// names a position, a texture coordinate and a normal ("f v/t/n v/t/n v/t/n").
#pragma once

#include <glm/glm.hpp>
#include <vector>

// Appends one element per triangle corner to each array: the position with w = 1,
// the texture coordinate with its second component negated, and the normal as read.
// Returns false, leaving the arrays as they were, when the file cannot be opened or
// a face cannot be used. Progress and failures are printed on standard output.
bool loadOBJ(const char* path, std::vector<glm::vec4>& out_vertices,
             std::vector<glm::vec2>& out_uvs, std::vector<glm::vec3>& out_normals);
