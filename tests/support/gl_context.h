// A hidden window with an OpenGL 4.1 core context for the tests that need one.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "images.h"

// The test process's one window; its context is current. Created on first use.
GLFWwindow* test_window();

// An offscreen colour and depth target of width x height to render into, from
// make_offscreen_target until delete_offscreen_target.
struct OffscreenTarget {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
};
OffscreenTarget make_offscreen_target(int width, int height);
void delete_offscreen_target(OffscreenTarget& target);
// The target's pixels, top row first.
Image read_target(const OffscreenTarget& target);

// A program from the shipped shader files.
GLuint shipped_program();
