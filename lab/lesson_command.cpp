// Sections: the list; the check's scene; the check.
//
// Choices of the check:
// - Standard output holds the verdict alone: one line per view, or the lines that say
//   why nothing could be graded. The models' loading lines go to standard error.
// - The pair is taken as the lab takes a reload (compiled, linked, no contract error):
//   a pair the lab would refuse to draw fails here with the same lines.
// - The models are read as the lab reads them, never waiting on the console; a model
//   that cannot be read fails the check (the pictures would lack it).
#include "lesson_command.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "banner.h"
#include "lesson_check.h"
#include "lesson_files.h"
#include "lifecycle.h"
#include "lights.h"
#include "model_reload.h"
#include "picture_diff.h"
#include "program_names.h"
#include "tool_cli.h"
#include "window.h"

namespace {

void print_problems(const std::vector<std::string>& problems, std::FILE* to)
{
    for (const std::string& problem : problems)
        std::fprintf(to, "%s\n", problem.c_str());
}

}  // namespace

// ---- the list ----

int list_lessons()
{
    std::vector<std::string> problems;
    const std::vector<LessonFolder> lessons = find_lessons(kLessonsDir, problems);
    print_problems(problems, stderr);
    if (lessons.empty()) {
        std::printf("No lessons in %s (the lab looks for the repository's lessons/ from build/)\n", kLessonsDir);
        return 1;
    }
    std::printf("The lessons, in %s:\n", kLessonsDir);
    for (const LessonFolder& lesson : lessons)
        std::printf("  %2d  %s\n", lesson.number, lesson.title.c_str());
    std::printf("Start one with make lesson N=<number>, or ./spotscene_lab --lesson <number> from build/.\n");
    return 0;
}

// ---- the check's scene ----

namespace {

const char* const kUnderXvfb = "SPOTSCENE_LAB_UNDER_XVFB";

// The descriptor functions, by their names on each system.
#ifdef _WIN32
int copy_fd(int fd) { return _dup(fd); }
int move_fd(int from, int to) { return _dup2(from, to); }
int close_fd(int fd) { return _close(fd); }
int fd_of(std::FILE* stream) { return _fileno(stream); }
#else
int copy_fd(int fd) { return dup(fd); }
int move_fd(int from, int to) { return dup2(from, to); }
int close_fd(int fd) { return close(fd); }
int fd_of(std::FILE* stream) { return fileno(stream); }
#endif

// The models read with their loading lines sent to standard error; false when a model
// could not be read (standard error says why).
bool read_models_aside()
{
    std::fflush(stdout);
    const int saved = copy_fd(fd_of(stdout));
    move_fd(fd_of(stderr), fd_of(stdout));
    start_models();
    std::fflush(stdout);
    move_fd(saved, fd_of(stdout));
    close_fd(saved);
    return !picture_stale();
}

// A hidden context, or after the line that says there is none: false. Without a
// display the lab runs itself again under xvfb-run (from where it was started, with
// its arguments as they were given).
bool open_hidden_context(int argc, char** argv)
{
    if (CreateHiddenContext(64, 64, "spotscene_lab --check-lesson"))
        return true;
    glfwTerminate();
    rerun_under_xvfb(kUnderXvfb, argc, argv);
    std::printf("error: no OpenGL 4.1 core context: without a display, run it under xvfb-run -a\n");
    return false;
}

// The scene as the viewer starts it, in the hidden context: true when it is ready.
bool start_hidden_scene()
{
    if (!read_models_aside()) {
        std::printf("error: the models in ../models cannot all be read (standard error says why)\n");
        return false;
    }
    build_materials();
    build_lights();
    set_fixed_gl_state();
    note_scene_start();
    return true;
}

// A pair's program, or 0 after the lines that say why.
GLuint build_or_say(const std::string (&files)[2], const std::string& whose)
{
    std::vector<std::string> problems;
    const GLuint program = build_pair_from_files(files, problems);
    if (program)
        return program;
    std::printf("error: %s does not build, or breaks the viewer's contract:\n", whose.c_str());
    for (const std::string& problem : problems)
        std::printf("  %s\n", problem.c_str());
    return 0;
}

}  // namespace

// ---- the check ----

namespace {

// The check once the context is open: its exit status.
int grade(const LabCommand& command)
{
    std::vector<std::string> problems;
    const std::vector<LessonFolder> lessons = find_lessons(kLessonsDir, problems);
    print_problems(problems, stderr);
    const LessonFolder* lesson = lesson_numbered(lessons, command.lesson);
    if (!lesson) {
        std::printf("error: there is no lesson %d in %s\n", command.lesson, kLessonsDir);
        return 1;
    }
    const std::string& dir = command.dir;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        std::printf("error: %s is not a folder\n", dir.c_str());
        return 1;
    }
    const std::string learner_files[2] = {(std::filesystem::path(dir) / "lighting.vert").string(),
                                          (std::filesystem::path(dir) / "lighting.frag").string()};
    const std::string reference_files[2] = {lesson_shader(*lesson, LessonPair::Reference, 0),
                                            lesson_shader(*lesson, LessonPair::Reference, 1)};
    if (!start_hidden_scene())
        return 1;
    const GLuint reference = build_or_say(reference_files, "lesson " + std::to_string(lesson->number) + "'s reference");
    const GLuint learner = reference ? build_or_say(learner_files, dir + "'s pair") : 0;
    LessonCheck check;
    if (!learner || !start_lesson_check(check, names_of(reference)))
        return 1;
    const std::vector<PictureDifference> views = run_lesson_check(check, names_of(learner));
    for (const std::string& line : describe_check(views))
        std::printf("%s\n", line.c_str());
    return check_passes(views) ? 0 : 1;
}

}  // namespace

int check_lesson(LabCommand command, int argc, char** argv)
{
    if (!open_hidden_context(argc, argv))
        return 1;
    work_where_the_lessons_are(argv[0], command);
    const int status = grade(command);
    glfwTerminate();
    return status;
}
