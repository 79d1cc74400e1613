// Values the panel lets through that the shipped lighting.frag meets with an operation
// GLSL leaves undefined, so that a learner who sets one is told why the picture looks
// wrong (a seam, a washed-out face, a light that lights nothing): one table, read by
// the panel beneath each field. No GL.
#pragma once

#include "records.h"

// The note for field `f` of `record` (a light's or a material's, as `table` says),
// or null when its value is fine.
const char* value_note(const RecordTable& table, const RecordField& f, const void* record);
