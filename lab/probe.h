// The pixel probe: hold P with the mouse over the scene, or Shift+click it, and the
// panel's Probe tab shows, for that pixel, the object and its material, the surface's
// position and normal, and for each light whether it is on, N.L, R.V, the spot factor
// and its ambient, diffuse and specular terms, with their sum against the colour the
// learner's program wrote there (a Shift+click prints them on the console too, and so
// does letting go of P, for the last pixel). The
// figures are drawn offscreen for that one pixel by the lab's probe program
// (builtin_shaders.h) and the learner's, and read back a frame or more later, never
// waited for.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

// The probe's key and click (Shift and the left button) over the scene: true when the
// event was the probe's.
bool take_probe_key(int key, int action);
bool take_probe_click(GLFWwindow* window, int button, int action, int mods);

// Once a frame, after the scene is drawn: takes the figures of a probe that have
// arrived, and draws the probe asked for next.
void run_probe(GLFWwindow* window);

// The panel's Probe tab; and true once after a probe is asked for, so that the panel
// shows that tab.
void probe_tab();
bool probe_tab_wanted();
