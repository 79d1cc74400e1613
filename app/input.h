// Window-library callbacks: keys, framebuffer size and mouse buttons.
#pragma once

#include <GL/glew.h>  // before GLFW, which would pull in the system gl.h
#include <GLFW/glfw3.h>

// Escape quits; V, B, N toggle the animations; 0 to 3 the lights; A, D, W, S orbit.
void key_callback(GLFWwindow* window, int key, int scancode, int action, int mods);
// Keeps the viewport and the stored framebuffer size in step with the window.
void framebuffer_size_callback(GLFWwindow* window, int width, int height);
// Mouse buttons do nothing.
void mouse_callback(GLFWwindow* window, int button, int action, int mods);
