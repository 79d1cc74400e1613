// Window and OpenGL context creation.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

// <windows.h> maps CreateWindow to CreateWindowA/W; this program's own function wins.
#ifdef CreateWindow
#undef CreateWindow
#endif

// Starts GLFW, opens the 640 x 480 window with an OpenGL 4.1 core context (or one of
// two fallbacks), makes the context current and loads the GL entry points.
// Returns null when GLFW cannot start or no window can be made.
GLFWwindow* CreateWindow(const char* title);

// CreateWindow's window at another size, in screen coordinates (the lab's, which has
// its panel beside the scene).
GLFWwindow* CreateWindowOfSize(const char* title, int width, int height);

// Starts GLFW and opens a hidden width x height window with an OpenGL 4.1 core
// forward-compatible context (no fallbacks), makes it current and loads the GL entry
// points; prints nothing. For the tools and tests that need a context but no picture.
// Returns null when GLFW cannot start or the system offers no such context.
GLFWwindow* CreateHiddenContext(int width, int height, const char* title);
