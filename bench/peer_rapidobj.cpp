// rapidobj, then flattened: on all the machine's threads (its file parser) and on one
// (its stream parser, which reads on the calling thread only).
#include <array>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <rapidobj.hpp>
#include <vector>

#include "flatten.h"
#include "readers.h"

namespace {

bool flatten(const rapidobj::Result& result, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
             std::vector<glm::vec3>& normals)
{
    if (result.error)
        return false;
    const rapidobj::Attributes& attributes = result.attributes;
    const IndexedAttributes a = {attributes.positions.data(), attributes.positions.size() / 3,
                                 attributes.texcoords.data(), attributes.texcoords.size() / 2,
                                 attributes.normals.data(),   attributes.normals.size() / 3};
    const auto corner = [](const rapidobj::Index& i) {
        return std::array<long long, 3>{i.position_index, i.texcoord_index, i.normal_index};
    };
    return flatten_shapes(result.shapes, a, corner, FlatOutput{positions, uvs, normals});
}

}  // namespace

bool rapidobjOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                 std::vector<glm::vec3>& normals)
{
    return flatten(rapidobj::ParseFile(path), positions, uvs, normals);
}

// The stream parser looks for material libraries only in absolute directories.
bool rapidobjOneThreadOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                          std::vector<glm::vec3>& normals)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const auto materials = rapidobj::MaterialLibrary::SearchPath(std::filesystem::absolute(path).parent_path());
    return flatten(rapidobj::ParseStream(file, materials), positions, uvs, normals);
}
