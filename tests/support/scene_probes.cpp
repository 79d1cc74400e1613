#include "scene_probes.h"

#include <cstdlib>

std::string describe(Rgb c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

::testing::AssertionResult shows(const Image& image, vec3 world, bool (*looks)(Rgb), const char* what,
                                 float camera_azimuth, float camera_elevation)
{
    const Spot at = on_screen(world, camera_azimuth, camera_elevation, image.width, image.height);
    const Rgb got = pixel(image, at.x, at.y);
    if (looks(got))
        return ::testing::AssertionSuccess();
    const std::string path = std::string("viewer_") + what + ".ppm";
    save_ppm(image, path);
    return ::testing::AssertionFailure() << what << " expected at (" << at.x << ", " << at.y << "), found "
                                         << describe(got) << "; picture saved as " << path;
}

bool background(Rgb c) { return near(c, {102, 102, 102}); }
bool wood(Rgb c) { return c.r > c.g && c.g > c.b && c.b * 2 < c.r && c.r > 60; }
bool red(Rgb c) { return c.r > 60 && c.g <= 12 && c.b <= 12; }
bool white(Rgb c) { return !(c.r > 2 * c.b && c.r > 40); }
bool see_through(Rgb c) { return c.b >= c.g + 4 && c.r >= c.g + 8; }

std::pair<int, int> run_along(const Image& image, vec3 from, vec3 to, int samples, bool (*looks)(Rgb),
                              float camera_azimuth, float camera_elevation)
{
    int first = -1, last = -1;
    for (int i = 0; i < samples; ++i) {
        const vec3 world = from + (to - from) * (static_cast<float>(i) / static_cast<float>(samples - 1));
        const Spot at = on_screen(world, camera_azimuth, camera_elevation, image.width, image.height);
        if (!looks(pixel(image, at.x, at.y)))
            continue;
        if (last != -1 && last != i)
            return {-1, -1};
        if (first == -1)
            first = i;
        last = i + 1;
    }
    return {first, last};
}

::testing::AssertionResult cube_on_its_track(const Image& image)
{
    // The cube's top (y = 1), sampled every 0.05 along z in [-2.5, 1.5]: one run of red as
    // long as the cube, within the z of [-2, 1] that the sliding cube covers.
    const auto cube = run_along(image, vec3(-6, 1, -2.5f), vec3(-6, 1, 1.5f), 81, red, 45, 53.5f);
    const bool placed = cube.first >= 10 && cube.second <= 71 && std::abs(cube.second - cube.first - 20) <= 3;
    if (placed)
        return ::testing::AssertionSuccess();
    save_ppm(image, "viewer_cube.ppm");
    return ::testing::AssertionFailure() << "red along the cube's track from sample " << cube.first << " to "
                                         << cube.second << ", expected 20 +- 3 samples within [10, 71]"
                                         << "; picture saved as viewer_cube.ppm";
}
