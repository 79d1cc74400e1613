// The contenders of the reader benchmark, every one with loadOBJ's contract (ObjReader):
// ours on the machine's threads and on one, the scan-function reading, three other OBJ
// libraries flattened into the same arrays, and the floors that bound any reading of
// the file from below.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "obj_reading.h"

struct Contender {
    const char* name;
    ObjReader read;
    bool is_floor;  // a floor produces no arrays to hold to ours
};

// Every contender this build has, ours first, the floors last.
const std::vector<Contender>& contenders();

// Other libraries, each followed by the flattening (flatten.h).
bool tinyobjOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                std::vector<glm::vec3>& normals);
bool fastobjOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                std::vector<glm::vec3>& normals);
bool rapidobjOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                 std::vector<glm::vec3>& normals);
bool rapidobjOneThreadOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                          std::vector<glm::vec3>& normals);

// The floors: mapping the file and touching one byte of each page; one pass over every
// byte (counting the lines); allocating and writing the three arrays at their final
// size, from the triangle count that the mesh's first line gives.
bool mapFloor(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
              std::vector<glm::vec3>& normals);
bool passFloor(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
               std::vector<glm::vec3>& normals);
bool arraysFloor(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                 std::vector<glm::vec3>& normals);
