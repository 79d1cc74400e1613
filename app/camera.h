// The orbiting camera and the orthographic projection: plain maths over the scene
// state, no GL.
#pragma once

#include "scene.h"

// Camera position on the sphere of `radius` about the origin, from `azimuth` and `elevation`.
vec3 compute_eye();

// Orthographic projection whose shorter side spans 20 units of a width x height framebuffer.
mat4 projection_for(int width, int height);
