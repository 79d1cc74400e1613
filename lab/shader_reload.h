// The lighting program, reloaded when its shader files change: a pair that compiles,
// links and meets the contract swaps in; any other keeps the last good program
// drawing, and the banner says why.
#pragma once

// Before start_shaders: watch `vertex` and `fragment` (a lesson's working folder) in
// place of the viewer's ../lighting.vert and ../lighting.frag; the texts outlive the lab.
void watch_shader_files(const char* vertex, const char* fragment);

// The first program, from the files as they are now (a broken pair opens the lab
// with its banner and draws nothing until it is fixed).
void start_shaders();

// One poll of the two files; `forced` (F5) compiles them even when unchanged.
void poll_shaders(bool forced);

// After a reload swapped a program in: the first frame drawn with it is done (the
// lab says so, with the time since the change was seen).
void shader_frame_drawn();
