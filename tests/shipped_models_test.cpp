// The five shipped models: sizes, closed surfaces, winding and normals.
#include <gtest/gtest.h>

#include <cstddef>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "obj_reader.h"
#include "obj_reading.h"

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

struct ModelCase {
    const char* file;
    size_t triangles;
    bool solid;
    vec3 low, high;  // bounding box
};

const ModelCase kModels[] = {
    {"unitcube.obj", 12, true, vec3(-0.5f), vec3(0.5f)},
    {"sphere.obj", 2208, true, vec3(-1.0f), vec3(1.0f)},
    {"octahedron.obj", 8, true, vec3(-1.0f), vec3(1.0f)},
    {"half_circle.obj", 48, false, vec3(-1.0f, 0.0f, -1.0f), vec3(1.0f, 0.0f, 0.0f)},
    {"cylinder.obj", 384, true, vec3(-1.0f), vec3(1.0f)},
};

using Key = std::tuple<float, float, float>;
Key key(vec4 p) { return {p.x, p.y, p.z}; }

class ShippedModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ShippedModel, IsWellFormed)
{
    const ModelCase& m = GetParam();
    SCOPED_TRACE(std::string("models/") + m.file +
                 " is not the shipped model? Put the shipped ones back with `git checkout models/` or "
                 "`build/make_models models`");
    const ObjReading r = read_with(loadOBJ, std::string(SOURCE_DIR) + "/models/" + m.file);
    ASSERT_TRUE(r.ok);
    const std::vector<vec4>& positions = r.positions;
    const std::vector<vec3>& normals = r.normals;
    ASSERT_EQ(positions.size(), 3 * m.triangles);

    vec3 low(1e9f), high(-1e9f);
    double volume = 0;
    std::map<std::pair<Key, Key>, int> edges;  // directed edge -> uses
    for (size_t t = 0; t < m.triangles; ++t) {
        const vec3 a(positions[3 * t]), b(positions[3 * t + 1]), c(positions[3 * t + 2]);
        const vec3 facing = glm::cross(b - a, c - a);
        const vec3 centroid = (a + b + c) / 3.0f;
        ASSERT_GT(glm::length(facing), 0.0f) << "degenerate triangle " << t;
        EXPECT_GT(glm::dot(facing, m.solid ? centroid : vec3(0, 1, 0)), 0.0f) << "triangle " << t << " faces inwards";
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        for (int k = 0; k < 3; ++k) {
            const vec3 n = normals[3 * t + k];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f) << "corner " << 3 * t + k;
            EXPECT_GT(glm::dot(n, facing), 0.0f) << "corner " << 3 * t + k << " normal points inwards";
            EXPECT_EQ(positions[3 * t + k].w, 1.0f);
            low = glm::min(low, vec3(positions[3 * t + k]));
            high = glm::max(high, vec3(positions[3 * t + k]));
            edges[{key(positions[3 * t + k]), key(positions[3 * t + (k + 1) % 3])}]++;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], m.low[axis], 1e-6f) << "axis " << axis;
        EXPECT_NEAR(high[axis], m.high[axis], 1e-6f) << "axis " << axis;
    }
    if (!m.solid)
        return;
    EXPECT_GT(volume, 0.0);
    // Closed and consistently wound: every edge once in each direction.
    for (const auto& [edge, uses] : edges) {
        EXPECT_EQ(uses, 1) << "edge used twice the same way";
        const auto back = edges.find({edge.second, edge.first});
        EXPECT_TRUE(back != edges.end() && back->second == 1) << "open edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ShippedModel, ::testing::ValuesIn(kModels),
                         [](const auto& param_info) {
                             std::string name = param_info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
