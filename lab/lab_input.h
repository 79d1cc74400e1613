// The lab's window callbacks, installed before Dear ImGui's backend so that it
// chains them: the viewer's keys (while no panel field is typed into), F5, Tab,
// and a wake-up for every event so that an idle lab draws what changed.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

// The window's sizes, and every callback.
void install_lab_callbacks(GLFWwindow* window);

// True once after F5: the frame loop reloads every file.
bool take_reload_request();
