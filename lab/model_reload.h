// The five models, reloaded when their files change: a file the reader reads
// replaces its model's buffers; a refused one keeps the model drawn as it was.
#pragma once

// The five models' vertex arrays and buffers, each filled from its file when the
// reader reads it (a file that is missing, refused or not a regular file leaves its
// model empty, with its banner line, until a later save), and the watch on the files.
void start_models();

// One poll of the five files; `forced` (F5) reads every regular file again.
void poll_models(bool forced);
