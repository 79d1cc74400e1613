// The five models, reloaded when their files change: a file the reader reads into
// triangles replaces its model's buffers; a refused one, or one of no triangles, keeps
// the model drawn as it was.
#pragma once

// The five models' vertex arrays and buffers, each filled from its file when the
// reader reads it into triangles (a file that is missing, refused, of no triangles or
// not a regular file leaves its model empty, with its banner line, until a later
// save), and the watch on the files.
void start_models();

// One poll of the five files; `forced` (F5) reads every regular file again.
void poll_models(bool forced);
