// The five models, reloaded when their files change: a file the reader reads
// replaces its model's buffers; a refused one keeps the model drawn as it was.
#pragma once

// Starts watching the five files as build_geometry read them.
void start_models();

// One poll of the five files; `forced` (F5) reads every regular file again.
void poll_models(bool forced);
