// The scene checks of the tests that look at the viewer's or the lab's window, as
// GoogleTest assertions: on failure each saves the picture under the build tree's
// failure folder (save_failure) and says where.
#pragma once

#include <gtest/gtest.h>

#include "images.h"
#include "scene.h"
#include "scene_probes.h"

// `looks` at the screen position of `world`; the picture saved as viewer_`what`.
::testing::AssertionResult shows(const Image& image, vec3 world, bool (*looks)(Rgb), const char* what,
                                 CameraAngles camera = start_camera);

// The red cube, wherever it is on its sliding track, seen from the start-up camera;
// the picture saved as viewer_cube.
::testing::AssertionResult cube_on_its_track(const Image& image);
