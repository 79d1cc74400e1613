// The lab's start-up once its window is open, and one turn of its frame loop.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "lab_command.h"

// How the files are watched (the command line's --watch=, LabWatch).
extern LabWatch lab_watch;

// The lab's callbacks, the models and their watch, the material and light buffers, the
// lighting program and its watch, the system's change notices for the watched files,
// the viewer's fixed GL state, camera and clock, and Dear ImGui over the scene.
void start_lab(GLFWwindow* window);

// The notices' thread ended and Dear ImGui's end, before GLFW's.
void end_lab();

// The scene in the room the panel leaves it (lab_window_layout, from the window's
// size and whether the panel shows): ww, hh and the viewport, for the viewer's drawing.
// Each frame does this first.
void lay_out_window();

// Polls the watched files when the watcher's interval is up (or F5 asked, or a notice
// came), draws the
// scene and the windows over it when anything moves or changed, then takes the
// window's events: at once while an animation runs, otherwise waiting for one at
// most until the next poll, so that an idle lab costs nothing.
void run_lab_frame(GLFWwindow* window);
