// The viewer's life after its window exists: its start-up, and one turn of its
// frame loop.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

// The window and its context, with the GL entry points loaded, and the line
// that says so; null (and GLFW ended) after the line that says it could not.
GLFWwindow* open_scene_window(const char* title);
// The same at another size than the viewer's 640 x 480 (the lab's, with its panel).
GLFWwindow* open_scene_window(const char* title, int width, int height);

// In order: the framebuffer size and the callbacks; the model, material and light
// buffers; the lighting program and the names of its interface; the fixed GL state;
// the first camera position; the clock.
void start_scene(GLFWwindow* window);

// The fixed GL state: back-face culling, depth test, alpha blending, the grey clear colour.
void set_fixed_gl_state();
// The camera at its first position, the animation clock started.
void start_camera_and_clock();

// Draw, process the window's events, advance the animations by the time since the
// previous frame, present.
void run_frame(GLFWwindow* window);
