// The trial of the learner's program before it draws the window (frame_budget.h): a
// new program before it swaps in, and the program in use whenever the values it reads
// change (a panel edit, a key, a preset), before the next frame shows them.
#pragma once

#include <GL/glew.h>

#include "frame_budget.h"

// Draws the scene with `program` and the current values into offscreen targets, each
// timed to its end, for the window's size (frame_budget.h says how `what` is held).
TrialVerdict try_program(GLuint program, TrialOf what);

// Once a frame, before the scene is drawn: when the values have changed since the
// learner's program was last tried, tries it with them. Over the budget, the values
// are put back as they were and the banner says which change was undone and why.
void guard_values();
