// Model, light and material buffers read back from a real context.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "gl_context.h"
#include "input.h"
#include "lights.h"
#include "models.h"
#include "obj_reader.h"
#include "records.h"
#include "temp_files.h"

namespace {

std::vector<uint8_t> buffer_bytes(GLenum target, GLuint buffer)
{
    glBindBuffer(target, buffer);
    GLint size = -1;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0)
        glGetBufferSubData(target, 0, size, bytes.data());
    return bytes;
}

template <typename T>
std::vector<uint8_t> bytes_of(const std::vector<T>& values)
{
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    if (!bytes.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Models are built once per process, so both cases run in this one test.
TEST(ModelBuffers, HoldTheReadersArraysAndStayEmptyForMissingFiles)
{
    test_window();
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    const std::string cube = std::string(SOURCE_DIR) + "/models/unitcube.obj";
    const TempDir dir;
    const std::string missing = dir.file("missing.obj");
    objFiles[Cube] = cube.c_str();
    for (GLuint m = Sphere; m < NumVAOs; ++m)
        objFiles[m] = missing.c_str();

    testing::internal::CaptureStdout();
    build_geometry();
    testing::internal::GetCapturedStdout();

    std::vector<glm::vec4> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(loadOBJ(cube.c_str(), positions, uvs, normals));
    testing::internal::GetCapturedStdout();

    // The state left behind: the last model's vertex array, no array buffer.
    GLint bound = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), VAOs[Cylinder]);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    EXPECT_EQ(numVertices[Cube], 36);
    const std::vector<uint8_t> pos = buffer_bytes(GL_ARRAY_BUFFER, ObjBuffers[Cube][PosBuffer]);
    const std::vector<uint8_t> norm = buffer_bytes(GL_ARRAY_BUFFER, ObjBuffers[Cube][NormBuffer]);
    const std::vector<uint8_t> tex = buffer_bytes(GL_ARRAY_BUFFER, ObjBuffers[Cube][TexBuffer]);
    EXPECT_EQ(pos.size(), 576u);
    EXPECT_EQ(norm.size(), 432u);
    EXPECT_EQ(tex.size(), 288u);
    EXPECT_EQ(pos, bytes_of(positions));
    EXPECT_EQ(norm, bytes_of(normals));
    EXPECT_EQ(tex, bytes_of(uvs));

    for (GLuint m = Sphere; m < NumVAOs; ++m) {
        EXPECT_EQ(numVertices[m], 0) << "model " << m;
        for (GLuint slot = PosBuffer; slot < NumObjBuffers; ++slot) {
            EXPECT_NE(ObjBuffers[m][slot], 0u);
            EXPECT_TRUE(buffer_bytes(GL_ARRAY_BUFFER, ObjBuffers[m][slot]).empty()) << "model " << m;
        }
    }
}

// The records as the tables give them, written out float by float.
std::vector<uint8_t> light_table()
{
    const float R = 1, G = 1, B = 1;
    const float words[4][28] = {
        {0, 0, 0, 0, 0, 0, 0, 1, R, G, B, 1, R, G, B, 1, 0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 1, R, 0, 0, 1, R, 0, 0, 1, -6, 4, 0, 1, 0, -1, 0, 0, 20, 20, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 1, 0, G, 0, 1, 0, G, 0, 1, 0, 4, 0, 1, 0, -1, 0, 0, 20, 20, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, B, 1, 0, 0, B, 1, 6, 4, 0, 1, 0, -1, 0, 0, 20, 20, 0, 0},
    };
    const int32_t types[4] = {2, 3, 3, 3};
    std::vector<uint8_t> bytes(sizeof words);
    std::memcpy(bytes.data(), words, sizeof words);
    for (int i = 0; i < 4; ++i)
        std::memcpy(bytes.data() + 112 * i, &types[i], 4);
    return bytes;
}

std::vector<uint8_t> material_table()
{
    const float words[4][16] = {
        {0.66f, 0.46f, 0.16f, 1, 0.66f, 0.46f, 0.16f, 1, 0.8f, 0.6f, 0.6f, 1, 32, 0, 0, 0},
        {0.3f, 0, 0, 1, 0.6f, 0, 0, 1, 0.8f, 0.6f, 0.6f, 1, 32, 0, 0, 0},
        {0.3f, 0.3f, 0.3f, 1, 0.6f, 0.6f, 0.6f, 1, 0.8f, 0.6f, 0.6f, 1, 32, 0, 0, 0},
        {0.3f, 0.3f, 0.3f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.8f, 0.6f, 0.6f, 0.6f, 32, 0, 0, 0},
    };
    std::vector<uint8_t> bytes(sizeof words);
    std::memcpy(bytes.data(), words, sizeof words);
    return bytes;
}

TEST(LightAndMaterialBuffers, HoldTheTablesByteForByteWhateverTheSwitches)
{
    GLFWwindow* window = test_window();
    build_materials();
    build_lights();
    EXPECT_EQ(numLights, 4u);
    EXPECT_EQ(Lights.size(), static_cast<size_t>(kLightRecords));
    EXPECT_EQ(Materials.size(), static_cast<size_t>(kMaterialRecords));
    const GLint all_on[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(lightOn, lightOn + 8, all_on));

    const std::vector<uint8_t> lights = buffer_bytes(GL_UNIFORM_BUFFER, LightBuffers);
    const std::vector<uint8_t> materials = buffer_bytes(GL_UNIFORM_BUFFER, MaterialBuffers);
    EXPECT_EQ(lights.size(), 448u);
    EXPECT_EQ(materials.size(), 256u);
    EXPECT_EQ(lights, light_table());
    EXPECT_EQ(materials, material_table());

    for (int key = GLFW_KEY_0; key <= GLFW_KEY_3; ++key)
        key_callback(window, key, 0, GLFW_PRESS, 0);
    const GLint all_off[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(lightOn, lightOn + 8, all_off));
    EXPECT_EQ(buffer_bytes(GL_UNIFORM_BUFFER, LightBuffers), lights);
    EXPECT_EQ(buffer_bytes(GL_UNIFORM_BUFFER, MaterialBuffers), materials);
}

}  // namespace
