// An indexed OBJ reading of another library, flattened into loadOBJ's three arrays:
// one element per triangle corner, positions with w = 1, texture coordinates with
// their second component negated, normals as read.
#pragma once

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

// A library's attribute arrays: xyz positions, uv pairs and xyz normals, with their
// element counts.
struct IndexedAttributes {
    const float* positions;
    size_t position_count;
    const float* uvs;
    size_t uv_count;
    const float* normals;
    size_t normal_count;
};

// The three output arrays, appended to corner by corner and put back as they were when
// the reading turns out unusable, as loadOBJ leaves them.
struct FlatOutput {
    std::vector<glm::vec4>& positions;
    std::vector<glm::vec2>& uvs;
    std::vector<glm::vec3>& normals;
    size_t size_before = positions.size();

    void reserve(size_t corners)
    {
        positions.reserve(size_before + corners);
        uvs.reserve(size_before + corners);
        normals.reserve(size_before + corners);
    }

    // The corner naming elements p, t and n (0-based); false when one does not exist.
    bool append(const IndexedAttributes& a, long long p, long long t, long long n)
    {
        if (p < 0 || t < 0 || n < 0 || size_t(p) >= a.position_count || size_t(t) >= a.uv_count ||
            size_t(n) >= a.normal_count)
            return false;
        const float* xyz = a.positions + 3 * p;
        const float* uv = a.uvs + 2 * t;
        const float* normal = a.normals + 3 * n;
        positions.emplace_back(xyz[0], xyz[1], xyz[2], 1.0f);
        uvs.emplace_back(uv[0], -uv[1]);
        normals.emplace_back(normal[0], normal[1], normal[2]);
        return true;
    }

    bool fail()
    {
        positions.resize(size_before);
        uvs.resize(size_before);
        normals.resize(size_before);
        return false;
    }
};

// Every shape's triangles in order, for libraries whose shapes hold mesh.indices and
// mesh.num_face_vertices; corner(index) gives the index's position, uv and normal.
template <typename Shapes, typename Corner>
bool flatten_shapes(const Shapes& shapes, const IndexedAttributes& a, Corner corner, FlatOutput out)
{
    size_t corners = 0;
    for (const auto& shape : shapes)
        corners += shape.mesh.indices.size();
    out.reserve(corners);
    for (const auto& shape : shapes) {
        for (auto count : shape.mesh.num_face_vertices)
            if (count != 3)
                return out.fail();
        for (const auto& index : shape.mesh.indices) {
            const std::array<long long, 3> c = corner(index);
            if (!out.append(a, c[0], c[1], c[2]))
                return out.fail();
        }
    }
    return true;
}
