// A program together with the values of program.h's lookup variables for it. The lab
// draws the scene with programs other than the learner's (its debug views, a lesson's
// reference, offscreen pictures) through the viewer's own drawing, which reads those
// variables: it puts another program's names in them for its draws and the learner's
// back right after, within the frame, so that a shader reload (between frames) only
// ever sees the learner's.
#pragma once

#include <GL/glew.h>

#include <functional>
#include <vector>

struct ProgramNames {
    GLuint program = 0;
    std::vector<GLint> values;  // in the order of the contract's table (shader_contract.h)
};

// The program and names in use now.
ProgramNames names_in_use();
void put_in_use(const ProgramNames& names);

// `program` with its names looked up; the names in use stay as they were.
ProgramNames names_of(GLuint program);

// `draw` with `names` in use for its draws.
void draw_with(const ProgramNames& names, const std::function<void()>& draw);

// The frame as display() draws it, with `names` in use for its draws.
void display_with(const ProgramNames& names);
