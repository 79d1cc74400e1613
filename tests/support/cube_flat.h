// The lab tests' way of telling one shader from another on the screen: the shipped
// fragment shader with the cube (the red plastic, material 1, the cube alone) drawn
// flat in one colour, and the count of the pixels of that colour on its track.
#pragma once

#include <string>

#include "images.h"
#include "scene_probes.h"

// The shipped fragment shader's last statement, which cube_in replaces.
extern const std::string kLastLine;

// `shipped` with the cube drawn flat in `rgb`, a GLSL vec3 ("0.0, 0.0, 1.0", or a
// uniform's name); "" when `shipped` has no kLastLine.
std::string cube_in(const std::string& shipped, const std::string& rgb);

// The cube's sliding track as a screen box (worked out when asked: the camera's
// globals are not set before main).
Region cube_track();

// Pixels of the region within 3/255 of `colour`.
int count_like(const Image& image, Region r, Rgb colour);
