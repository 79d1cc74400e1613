// The scene's process-wide state and its per-frame animation step.
// Lengths are in scene units, angles in degrees, times in seconds.
#pragma once

// GLM's vectors and matrices are the scene's own (the names below) to every file that
// includes this one.
#include <glm/glm.hpp>  // IWYU pragma: export

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Animation state
extern bool cube_slide;      // the cube slides back and forth along z
extern float cube_dir;       // +1 or -1: direction of the slide
extern float cube_slps;      // units per second: slide speed
extern bool sphere_bounce;   // the sphere moves up and down along y
extern float sphere_dir;     // +1 or -1: direction of the bounce
extern float sphere_bps;     // units per second: bounce speed
extern bool pyr_spin;        // the octahedron spins about `axis`
extern float pyr_dps;        // degrees per second: spin rate
extern vec3 cube_pos;        // units: z moves within [-1.5, 0.5]
extern vec3 sphere_pos;      // units: y moves within [1.0, 2.5]
extern vec3 pyr_pos;         // units: position of the octahedron
extern float pyr_ang;        // degrees: spin angle of the octahedron
extern float cube_angle;     // degrees: turn of the slab and the cylinder, always 0
extern vec3 axis;            // rotation axis of the spin and of cube_angle

// Camera state
extern float azimuth;        // degrees about +y, from +z towards +x
extern float daz;            // degrees: azimuth step of one key event
extern float elevation;      // degrees from +y: 0 straight above, 90 level
extern float del;            // degrees: elevation step of one key event
extern float radius;         // units: distance of the camera from the origin
extern vec3 eye;             // units: camera position
extern vec3 center;          // units: point the camera looks at
extern vec3 up;              // up direction of the view

// Frame state
extern int ww;               // pixels: framebuffer width
extern int hh;               // pixels: framebuffer height
extern double elTime;        // seconds: clock at the previous animation step

// Matrices handed to the shader
extern mat4 proj_matrix;     // orthographic projection
extern mat4 camera_matrix;   // look-at view
extern mat4 model_matrix;    // object to world, for the object being drawn
extern mat4 normal_matrix;   // transpose of the inverse of model_matrix

// Advances the three animations by dt seconds; each runs only while switched on.
void advance_animations(double dt);
