// Where things are in the lab's window, from the lab's own layout (lab_layout.h):
// for the tests that picture the lab, whether drive/lab_process started it or not.
#pragma once

#include "images.h"
#include "lab_layout.h"
#include "scene_probes.h"

// The lab's own layout (lab_layout.h) of its window at a size, in screen
// coordinates, which are pixels under Xvfb. At the size the lab opens with, the
// panel shown, the scene is the viewer's 640 x 480 at the window's top-left corner:
// scene_probes' points, regions and kWindowHeight fall where they fall in the
// viewer's window. With the panel hidden (Tab), or another size, pass the scene's
// size to on_screen.
LabLayout lab_layout_at(int window_width = kLabWindowWidth, int window_height = kLabWindowHeight,
                        bool panel_shown = true);

// The scene's part of a picture of the lab's window (the layout at the picture's size),
// for the checks that take a picture's size for the scene's.
Image scene_part(const Image& window, bool panel_shown = true);

// A point of the panel, `x` and `y` from its top-left corner, at the opening size.
Spot in_panel(int x, int y);
