#include "scene_checks.h"

#include <cstdlib>
#include <string>
#include <utility>

::testing::AssertionResult shows(const Image& image, vec3 world, bool (*looks)(Rgb), const char* what,
                                 CameraAngles camera)
{
    const Spot at = on_screen(world, camera, image.width, image.height);
    const Rgb got = pixel(image, at.x, at.y);
    if (looks(got))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " expected at (" << at.x << ", " << at.y << "), found "
                                         << describe(got) << "; picture saved as "
                                         << save_failure(image, std::string("viewer_") + what);
}

::testing::AssertionResult cube_on_its_track(const Image& image)
{
    // The cube's top (y = 1), sampled every 0.05 along z in [-2.5, 1.5]: one run of red as
    // long as the cube, within the z of [-2, 1] that the sliding cube covers.
    const auto cube = run_along(image, vec3(-6, 1, -2.5f), vec3(-6, 1, 1.5f), 81, red);
    if (cube.first >= 10 && cube.second <= 71 && std::abs(cube.second - cube.first - 20) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "red along the cube's track from sample " << cube.first << " to "
                                         << cube.second
                                         << ", expected 20 +- 3 samples within [10, 71]; picture saved as "
                                         << save_failure(image, "viewer_cube");
}
