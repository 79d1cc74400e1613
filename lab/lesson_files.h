// The lessons on disk, and a learner's working folder for one. No GL.
//
// A lesson is a folder of the lessons' folder named "NN-name": NN its number, two
// digits from 01; the name of letters, digits, '-' and '_'. It holds lesson.md (its
// text, lesson_text.h) and two shader pairs: start.vert and start.frag, where the
// learner begins, and reference.vert and reference.frag, the answer the check
// compares with. A teacher adds a lesson by adding a folder.
//
// The lab finds them at "../lessons" (the repository's lessons/ from build/) and makes
// the learner's working folder for lesson NN-name at "lesson-work/NN-name" in its
// working directory (build/lesson-work/NN-name), holding the learner's lighting.vert
// and lighting.frag and, once the lesson is passed, lesson-passed.txt.
#pragma once

#include <string>
#include <vector>

extern const char* const kLessonsDir;     // "../lessons"
extern const char* const kLessonWorkDir;  // "lesson-work"

struct LessonFolder {
    int number = 0;     // NN
    std::string name;   // "03-diffuse"
    std::string path;   // "../lessons/03-diffuse"
    std::string title;  // lesson.md's title, or the name when it has none
};

enum class LessonPair { Start, Reference };

// A file of the lesson: a shader of a pair (`stage` 0 the vertex shader, 1 the
// fragment shader), or its text.
std::string lesson_shader(const LessonFolder& lesson, LessonPair pair, int stage);
std::string lesson_text_file(const LessonFolder& lesson);

// The lessons in `dir`, by number. Other entries are passed over; a folder named like a
// lesson that is not a whole one (a file missing, a bad name, a number taken already)
// is left out with one line in `problems`, as is a `dir` that cannot be read.
std::vector<LessonFolder> find_lessons(const std::string& dir, std::vector<std::string>& problems);

// Lesson `number` among `lessons`, or null.
const LessonFolder* lesson_numbered(const std::vector<LessonFolder>& lessons, int number);

struct WorkFolder {
    std::string path;        // "lesson-work/03-diffuse"
    std::string shaders[2];  // its lighting.vert and lighting.frag
    std::string passed;      // its lesson-passed.txt
};

// The lesson's working folder under `work_root`, made when missing, with the lesson's
// starting pair copied in wherever the learner has no file yet; a file that is there
// is the learner's work and is kept. `said` gets the line that tells the learner which.
// False, with the reason in `said`, when the folder or a file cannot be made, or when
// its shader files would be `repository_shaders` themselves (a link to them, or the
// folder a link to theirs): a lesson never writes over the repository's pair.
bool prepare_work_folder(const LessonFolder& lesson, const std::string& work_root,
                         const std::string (&repository_shaders)[2], WorkFolder& folder, std::string& said);

// The one line a pass leaves in the working folder, written whole (`when` as the
// learner reads a date: "2025-06-01 14:03"); false with `error` when it cannot be.
bool note_pass(const WorkFolder& folder, const LessonFolder& lesson, const std::string& when, std::string& error);

// The line of note_pass.
std::string pass_line(const LessonFolder& lesson, const std::string& when);
