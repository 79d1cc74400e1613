// What the scene looks like where the viewer's own camera puts it: colour tests for
// the objects and probes at world positions, for the tests that look at the window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "process_support.h"

std::string describe(Rgb c);

bool background(Rgb c);
bool wood(Rgb c);
// Red plastic: the red spot and the white light add no green or blue to it.
bool red(Rgb c);
// White plastic under white and green light, from black to its highlights: never the
// brown or the green-lit yellow of the wood around it.
bool white(Rgb c);
// White acrylic under the blue spot, with the warm wood showing through it.
bool see_through(Rgb c);

// Checks `looks` at the screen position of `world`; on failure saves the picture as
// viewer_`what`.ppm.
::testing::AssertionResult shows(const Image& image, vec3 world, bool (*looks)(Rgb), const char* what,
                                 float camera_azimuth = 45.0f, float camera_elevation = 53.5f);

// The samples along a world-space track that look like the object, as [first, last)
// indices of the one run they form; {-1, -1} when they form no single run.
std::pair<int, int> run_along(const Image& image, vec3 from, vec3 to, int samples, bool (*looks)(Rgb),
                              float camera_azimuth, float camera_elevation);

// The red cube, wherever it is on its sliding track, seen from the start-up camera.
::testing::AssertionResult cube_on_its_track(const Image& image);
