// A program with the lookups of the contract's names in it, and drawing the viewer's
// frame with one: the viewer's draws read the lighting program and its names from
// program.h's process-wide variables, so a program of the lab's own (a debug view, a
// trial, the probe) is put there for its draws and the learner's put back right after.
#pragma once

#include <GL/glew.h>

#include <functional>
#include <vector>

struct ProgramNames {
    GLuint program = 0;
    std::vector<GLint> values;  // program.h's lookup variables for it, in the contract table's order
};

// The program and names in program.h's variables now (the learner's, between frames).
ProgramNames names_in_use();

// `program` with its names looked up; program.h's variables are left as they were.
ProgramNames names_of(GLuint program);

// `draw` with `names` in use for its draws.
void draw_with(const ProgramNames& names, const std::function<void()>& draw);

// display() (a frame: clear, projection and view, the scene, flush) with `names` in
// use for its draws.
void display_with(const ProgramNames& names);
