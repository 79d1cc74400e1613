// The light gizmos, drawn over the scene with the lab's own shader pair (so they show
// whatever the learner's shaders do): a square marker at each point light, and each
// spot light's cone at its cut-off angle, as the ring where it meets the floor
// (y = 0) and four lines from its apex to that ring.
#pragma once

extern bool lab_gizmos_shown;  // off unless switched on (the panel, F7)

// Switches them and says so on the console.
void show_gizmos(bool shown);

// Draws them with the viewer's projection and view of this frame, over everything.
void draw_gizmos();
