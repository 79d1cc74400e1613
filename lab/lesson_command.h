// The lab's lesson commands that need no window of the lab's: --lessons, the list,
// and --check-lesson, the grading of a pair in a folder against a lesson's reference
// in a hidden context (lab_command.h reads the command line).
#pragma once

#include "lab_command.h"

// Prints the lessons of ../lessons, one a line; the exit status (1 when there is none).
int list_lessons();

// Grades command.dir's lighting.vert and lighting.frag against lesson command.lesson:
// one line per view on standard output; the exit status, 0 when every view passes and
// 1 otherwise (a pair that does not build, a lesson or folder that is not there, no
// context). It works where the lessons are (work_where_the_lessons_are) once it has
// its context; `argv` is the program's, for its rerun under a virtual display.
int check_lesson(LabCommand command, int argc, char** argv);
