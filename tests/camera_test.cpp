// The camera: the eye on its orbit and the projection, without GL.
#include <gtest/gtest.h>

#include <string>

#include "camera.h"
#include "scene.h"
#include "scene_probes.h"

namespace {

const float start_radius = radius;  // read while loading, before a test changes it

struct EyeCase {
    float azimuth, elevation, radius;
    vec3 expected;
};

TEST(Camera, ComputeEyeOrbitsTheOrigin)
{
    const EyeCase cases[] = {
        {45.0f, 53.5f, 2.0f, vec3(1.13683f, 1.18965f, 1.13683f)},
        {0.0f, 90.0f, 2.0f, vec3(0.0f, 0.0f, 2.0f)},
        {90.0f, 90.0f, 2.0f, vec3(2.0f, 0.0f, 0.0f)},
    };
    for (const EyeCase& c : cases) {
        azimuth = c.azimuth;
        elevation = c.elevation;
        radius = c.radius;
        const vec3 e = compute_eye();
        EXPECT_NEAR(e.x, c.expected.x, 1e-5) << c.azimuth << ", " << c.elevation;
        EXPECT_NEAR(e.y, c.expected.y, 1e-5) << c.azimuth << ", " << c.elevation;
        EXPECT_NEAR(e.z, c.expected.z, 1e-5) << c.azimuth << ", " << c.elevation;
    }
    azimuth = start_camera.azimuth;
    elevation = start_camera.elevation;
    radius = start_radius;
}

struct ProjectionCase {
    int width, height;
    float half_width, half_height;  // of the visible volume, in scene units
};

TEST(Camera, ProjectionKeepsTheShorterSideAtTwentyUnits)
{
    const ProjectionCase cases[] = {
        {640, 480, 13.333334f, 10.0f},
        {1280, 960, 13.333334f, 10.0f},
        {480, 640, 10.0f, 13.333334f},
        {500, 500, 10.0f, 10.0f},
    };
    for (const ProjectionCase& c : cases) {
        const mat4 p = projection_for(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        mat4 expected(0.0f);
        expected[0][0] = 2.0f / (c.half_width + c.half_width);
        expected[1][1] = 2.0f / (c.half_height + c.half_height);
        expected[2][2] = -0.1f;
        expected[3][3] = 1.0f;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_FLOAT_EQ(p[col][row], expected[col][row]) << "column " << col << " row " << row;
    }
    EXPECT_EQ(projection_for(640, 480), projection_for(1280, 960));
}

}  // namespace
