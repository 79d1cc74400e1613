#include "readers.h"

#include <cstdio>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

#include "obj_reader.h"
#include "reference_obj_reader.h"
#include "stdout_capture.h"

namespace {

// tinyobjloader's indexed result, flattened into one element per corner as loadOBJ gives.
bool read_tinyobj(const char* path, Corners& out)
{
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, path, nullptr, true))
        return false;
    size_t corners = 0;
    for (const tinyobj::shape_t& shape : shapes)
        corners += shape.mesh.indices.size();
    out.positions.reserve(corners);
    out.uvs.reserve(corners);
    out.normals.reserve(corners);
    for (const tinyobj::shape_t& shape : shapes)
        for (const tinyobj::index_t& i : shape.mesh.indices) {
            const float* p = &attrib.vertices[3 * static_cast<size_t>(i.vertex_index)];
            const float* t = &attrib.texcoords[2 * static_cast<size_t>(i.texcoord_index)];
            const float* n = &attrib.normals[3 * static_cast<size_t>(i.normal_index)];
            out.positions.emplace_back(p[0], p[1], p[2], 1.0f);
            out.uvs.emplace_back(t[0], -t[1]);
            out.normals.emplace_back(n[0], n[1], n[2]);
        }
    return true;
}

}  // namespace

bool read_with(const std::string& reader, const char* path, Corners& out)
{
    if (reader == "tinyobj")
        return read_tinyobj(path, out);
    // Our readers print their progress; the measurements are not about the console.
    const StdoutCapture quiet(StdoutCapture::Keep::Nothing);
    return reader == "ours" ? loadOBJ(path, out.positions, out.uvs, out.normals)
                            : scanOBJ(path, out.positions, out.uvs, out.normals);
}
