// One turn of the lab's frame loop.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

// Polls the watched files when the watcher's interval is up (or F5 asked), draws the
// scene and the windows over it when anything moves or changed, then takes the
// window's events: at once while an animation runs, otherwise waiting for one at
// most until the next poll, so that an idle lab costs nothing.
void run_lab_frame(GLFWwindow* window);
