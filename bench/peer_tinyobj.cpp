// tinyobjloader (the system's library), with its default configuration, then flattened.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include <tiny_obj_loader.h>

#include "flatten.h"
#include "readers.h"

bool tinyobjOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                std::vector<glm::vec3>& normals)
{
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(path))
        return false;
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    const IndexedAttributes a = {attrib.vertices.data(),  attrib.vertices.size() / 3, attrib.texcoords.data(),
                                 attrib.texcoords.size() / 2, attrib.normals.data(), attrib.normals.size() / 3};
    const auto corner = [](const tinyobj::index_t& i) {
        return std::array<long long, 3>{i.vertex_index, i.texcoord_index, i.normal_index};
    };
    return flatten_shapes(reader.GetShapes(), a, corner, FlatOutput{positions, uvs, normals});
}
