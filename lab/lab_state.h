// What the lab's parts share: whether the panel shows, and the request for frames
// when something changed while the lab is otherwise idle.
#pragma once

extern bool lab_panel_shown;  // the panel window; Tab shows or hides it

// Something the picture shows has changed (a panel edit, a reload, an event): the
// next few frames are drawn even when no animation runs, so that the change and
// the panel's own reaction to it are seen before the lab idles again.
void lab_request_frames();

// True while frames are still owed (counts one down per call); the frame loop asks
// this once a frame.
bool lab_take_frame();
