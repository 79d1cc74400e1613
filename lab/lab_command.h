// The lab's command line, read without GL:
//   spotscene_lab [WATCH]               the workbench on ../lighting.vert and ../lighting.frag
//   spotscene_lab --lesson N [WATCH]    the workbench on lesson N's working folder, with its tab
//   spotscene_lab --check-lesson N DIR  DIR's lighting.vert and lighting.frag graded against
//                                       lesson N, no window shown; exit status 0 when they pass
//   spotscene_lab --lessons             the lessons, one a line
//   spotscene_lab --help
// WATCH is --watch=looks or --watch=notices (LabWatch), anywhere on the line.
#pragma once

#include <string>

enum class LabMode { Workbench, Lesson, CheckLesson, ListLessons, Help };

// How the files are watched: the system's change notices and the looks every
// kWatchSeconds (file_watch.h), the looks alone (--watch=looks, as before the
// notices), or the notices alone (--watch=notices, for measuring them).
enum class LabWatch { Both, Looks, Notices };

struct LabCommand {
    LabMode mode = LabMode::Workbench;
    int lesson = 0;   // --lesson, --check-lesson: 1 to 99
    std::string dir;  // --check-lesson: the folder of the pair to grade
    LabWatch watch = LabWatch::Both;
};

extern const char* const kLabUsage;  // the usage lines above, for --help and a usage error

// Reads argv[1] onwards; false with `error` one line for anything else.
bool read_lab_command(int argc, const char* const* argv, LabCommand& command, std::string& error);

// The lesson modes read ../lessons and ../models from the working directory, as the
// workbench reads its files. Where the working directory has no ../lessons but the
// program's own folder, as `program` (argv[0]) names it, has one (build/spotscene_lab
// started from the repository's top), the lab works from its own folder instead;
// `command.dir` is made absolute first, so it still names what was meant.
void work_where_the_lessons_are(const char* program, LabCommand& command);
