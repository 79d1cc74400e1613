// Dear ImGui over the scene: its start with the window's callbacks chained, one
// frame of it (the banner and the panel), and its end.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

// After the lab's own callbacks are installed, so that the GLFW backend chains them.
void start_gui(GLFWwindow* window);

// Builds and draws this frame's windows over the scene just drawn.
void draw_gui();

// True while a panel field is being typed into (the viewer's keys then do nothing).
bool gui_field_typed_into();

void end_gui();
