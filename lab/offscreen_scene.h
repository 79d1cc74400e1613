// The scene drawn offscreen: with any program and in any state of the scene (camera,
// light switches, records, the moving objects), into a target of its own, and read
// back, leaving the window's framebuffer, the viewport and every variable of the
// scene as they were. For the lessons' check and heat map, and for any part of the lab
// that needs a picture of the scene other than the window's.
//
//     SceneTarget target = make_scene_target(640, 480);
//     SceneState state = current_scene_state();
//     state.azimuth = 90.0f;
//     Picture picture = draw_scene_offscreen(target, names_of(program), state);
//     delete_scene_target(target);
#pragma once

#include <GL/glew.h>

#include <vector>

#include "picture_diff.h"
#include "program_names.h"
#include "records.h"
#include "scene.h"

// Every variable of the scene that a picture of it depends on, beyond the program.
struct SceneState {
    // The animations (scene.h): their switches and directions, the moving objects.
    bool cube_slide = false, sphere_bounce = false, pyr_spin = false;
    float cube_dir = 1.0f, sphere_dir = 1.0f;  // +1 or -1
    vec3 cube_pos{0.0f}, sphere_pos{0.0f};     // units
    float pyr_ang = 0.0f;                      // degrees
    // The camera: the eye follows from its two angles (compute_eye).
    float azimuth = 0.0f, elevation = 0.0f;  // degrees
    // The lights and materials (lights.h) and the lights' switches.
    std::vector<LightProperties> lights;
    std::vector<MaterialProperties> materials;
    GLint light_on[8] = {};  // per light: 1 on, 0 off
};

// The scene's state now.
SceneState current_scene_state();

// Puts `state` in the scene's variables, the eye recomputed from its angles. The
// records go to Lights and Materials; their uniform buffers are the caller's to fill.
void put_scene_state(const SceneState& state);

// An offscreen colour and depth target, with uniform buffers of its own for the records
// it is drawn with.
struct SceneTarget {
    GLuint framebuffer = 0, colour = 0, depth = 0;  // RGBA8 and 24-bit depth renderbuffers
    GLuint light_buffer = 0, material_buffer = 0;
    int width = 0, height = 0;  // pixels
};
SceneTarget make_scene_target(int width, int height);
void delete_scene_target(SceneTarget& target);

// The frame as display() draws it, into `target`, with `program` in use and the scene
// in `state`; its pixels.
Picture draw_scene_offscreen(const SceneTarget& target, const ProgramNames& program, const SceneState& state);
