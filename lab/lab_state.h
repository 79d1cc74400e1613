// What the lab's parts share: whether the panel shows, where the scene and the panel
// are in the window, and the request for frames when something changed while the lab
// is otherwise idle.
#pragma once

#include "lab_layout.h"

extern bool lab_panel_shown;  // the panel window; Tab shows or hides it
// This frame's layout, from the window's size and lab_panel_shown (set as each frame
// begins, before anything is drawn).
extern LabLayout lab_window_layout;
// The window's size in screen coordinates and its framebuffer's in pixels, as the size
// callbacks last told them (asking the window system each frame costs round trips).
extern int lab_window_width, lab_window_height, lab_pixels_across, lab_pixels_down;

// Something the picture shows has changed (a panel edit, a reload, an event): the
// next few frames are drawn even when no animation runs, so that the change and
// the panel's own reaction to it are seen before the lab idles again.
void lab_request_frames();

// True while frames are still owed (counts one down per call); the frame loop asks
// this once a frame.
bool lab_take_frame();
