// The shipped shaders' lighting, read back from an offscreen target.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "gl_context.h"
#include "images.h"
#include "lights.h"
#include "pixel_checks.h"
#include "program.h"
#include "records.h"
#include "scene.h"

namespace {

constexpr int kSize = 200;  // pixels; the view spans 20 units, so 10 pixels a unit

LightProperties light_above(GLint type)
{
    return {type, {0, 0, 0}, vec4(0, 0, 0, 1), vec4(1), vec4(1), vec4(0, 4, 0, 1), vec4(0, -1, 0, 0),
            20.0f, 20.0f, {0, 0}};
}

MaterialProperties grey(float alpha)
{
    return {vec4(0, 0, 0, alpha), vec4(0.5f, 0.5f, 0.5f, alpha), vec4(0, 0, 0, alpha), 32.0f, {0, 0, 0}};
}

class ShadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = make_offscreen_target(kSize, kSize);
        lighting_program = shipped_program();
        ASSERT_NE(lighting_program, 0u);
        look_up_lighting_names();

        // The y = 0 plane from -10 to 10, facing up.
        const float plane[] = {-10, 0, -10, 1, -10, 0, 10, 1, 10, 0, 10, 1,
                               -10, 0, -10, 1, 10, 0, 10, 1, 10, 0, -10, 1};
        const float normals[] = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof plane, plane, GL_STATIC_DRAW);
        glVertexAttribPointer(static_cast<GLuint>(lighting_vPos), 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(static_cast<GLuint>(lighting_vPos));
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, sizeof normals, normals, GL_STATIC_DRAW);
        glVertexAttribPointer(static_cast<GLuint>(lighting_vNorm), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(static_cast<GLuint>(lighting_vNorm));

        const MaterialProperties materials[4] = {grey(1.0f), grey(0.6f), grey(1.0f), grey(1.0f)};
        material_buffer = upload_uniform_buffer(materials, sizeof materials);
    }
    void TearDown() override
    {
        glDeleteBuffers(2, buffers);
        glDeleteBuffers(1, &material_buffer);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(lighting_program);
        delete_offscreen_target(target);
    }

    // Draws the plane seen from straight above, lit by `light` alone.
    Image draw(const LightProperties& light, GLint on, GLint material, vec4 clear_colour)
    {
        const LightProperties lights[4] = {light, {}, {}, {}};
        GLuint light_buffer = upload_uniform_buffer(lights, sizeof lights);
        glClearColor(clear_colour.r, clear_colour.g, clear_colour.b, clear_colour.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        const mat4 proj = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f);
        const vec3 eye_at(0, 5, 0);
        const mat4 view = glm::lookAt(eye_at, vec3(0), vec3(0, 0, -1));  // screen up is -z
        const mat4 identity(1.0f);
        const GLint light_on[4] = {on, 0, 0, 0};
        glUseProgram(lighting_program);
        glUniformMatrix4fv(lighting_proj_mat_loc, 1, GL_FALSE, glm::value_ptr(proj));
        glUniformMatrix4fv(lighting_camera_mat_loc, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(lighting_model_mat_loc, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix4fv(lighting_norm_mat_loc, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformBlockBinding(lighting_program, lighting_lights_block_idx, 0);
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, light_buffer, 0, sizeof lights);
        glUniformBlockBinding(lighting_program, lighting_materials_block_idx, 1);
        glBindBufferRange(GL_UNIFORM_BUFFER, 1, material_buffer, 0, 4 * sizeof(MaterialProperties));
        glUniform3fv(lighting_eye_loc, 1, glm::value_ptr(eye_at));
        glUniform1i(lighting_num_lights_loc, 1);
        glUniform1iv(lighting_light_on_loc, 1, light_on);
        glUniform1i(lighting_material_loc, material);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        Image image = read_target(target);
        glDeleteBuffers(1, &light_buffer);
        return image;
    }

    OffscreenTarget target;
    GLuint vao = 0, buffers[2] = {0, 0}, material_buffer = 0;
};

// The pixel whose centre shows the world point (x, 0, z), for x and z on the 0.1 grid.
int column(double x) { return static_cast<int>(std::lround((x + 10.0) * 10.0 - 0.5)); }
int row(double z) { return static_cast<int>(std::lround((z + 10.0) * 10.0 - 0.5)); }

int grey_level(double intensity) { return static_cast<int>(std::lround(intensity * 255.0)); }

TEST_F(ShadingTest, SpotLightLightsItsConeAndNothingOutside)
{
    const Image image = draw(light_above(3), 1, 0, vec4(0, 0, 0, 1));
    // Straight below the light: full diffuse, on the cone's axis.
    EXPECT_TRUE(pixel_is(image, column(0.05), row(0.05), {128, 128, 128}, "spot_centre"));
    // About one unit off the axis (14 degrees): diffuse cos times the falloff cos^20.
    const double off = std::hypot(1.05, 0.05);
    const double c = 4.0 / std::hypot(off, 4.0);
    const int lit = grey_level(0.5 * c * std::pow(c, 20.0));
    EXPECT_TRUE(pixel_is(image, column(1.05), row(0.05), {lit, lit, lit}, "spot_inside"));
    // Five units off the axis (51 degrees) lies well outside the 20 degree cone.
    EXPECT_TRUE(pixel_is(image, column(5), row(0), {0, 0, 0}, "spot_outside_x"));
    EXPECT_TRUE(pixel_is(image, column(0), row(-5), {0, 0, 0}, "spot_outside_z"));
}

TEST_F(ShadingTest, SwitchedOffLightLightsNothing)
{
    const Image image = draw(light_above(3), 0, 0, vec4(0, 0, 0, 1));
    EXPECT_TRUE(pixel_is(image, column(0), row(0), {0, 0, 0}, "light_off_centre"));
    EXPECT_TRUE(pixel_is(image, column(1), row(0), {0, 0, 0}, "light_off_inside"));
}

TEST_F(ShadingTest, SeeThroughMaterialBlendsOverWhatIsBehind)
{
    // A point light straight above gives 0.5 grey; alpha 0.6 over blue.
    const Image image = draw(light_above(2), 1, 1, vec4(0, 0, 1, 1));
    EXPECT_TRUE(pixel_is(image, column(0), row(0), {grey_level(0.3), grey_level(0.3), grey_level(0.7)},
                         "acrylic_over_blue"));
}

}  // namespace
