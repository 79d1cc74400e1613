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
