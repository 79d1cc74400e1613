// Sections: preparing the lesson; checking; the heat map.
//
// Choices:
// - A new program is one whose name differs from the last one checked: a reload
//   builds the new program while the old one still exists, so a name is never reused
//   for the next program in use.
// - The check draws with the scene's own records from its start (as --check-lesson
//   does), not the panel's: a learner's edits in the panel never change the grade.
//   The heat map shows the scene as it is now, edits included, both pairs drawn alike.
// - A pass is written to the working folder once per start of the lab, when the
//   learner's program first passes.
#include "lesson_mode.h"

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <ratio>
#include <string>

#include "debug_views.h"
#include "lab_state.h"
#include "lesson_check.h"
#include "lights.h"
#include "offscreen_scene.h"
#include "program.h"
#include "program_names.h"
#include "records.h"
#include "scene.h"
#include "shader_reload.h"
#include "whole_file.h"

LessonSession lesson_session;

namespace {

bool active = false;
ProgramNames reference;
LessonCheck check;
GLuint last_checked = 0;

SceneTarget heat_target;  // the window's size
GLuint heat_texture = 0, heat_framebuffer = 0;

void say(const std::string& line)
{
    std::printf("Lesson %d: %s\n", lesson_session.lesson.number, line.c_str());
    std::fflush(stdout);
}

std::string now_as_date()
{
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&now));
    return text;
}

}  // namespace

// ---- preparing the lesson ----

bool prepare_lesson(int number)
{
    std::vector<std::string> problems;
    const std::vector<LessonFolder> lessons = find_lessons(kLessonsDir, problems);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    const LessonFolder* lesson = lesson_numbered(lessons, number);
    if (!lesson) {
        std::fprintf(stderr, "There is no lesson %d in %s (spotscene_lab --lessons lists them)\n", number, kLessonsDir);
        return false;
    }
    LessonSession& s = lesson_session;
    s.lesson = *lesson;
    s.last_lesson = lessons.back().number;
    std::string text;
    if (read_whole_file(lesson_text_file(*lesson), text))
        s.text = read_lesson_text(text);
    const std::string repository[2] = {lighting_vertex_shader, lighting_frag_shader};
    std::string said;
    if (!prepare_work_folder(*lesson, kLessonWorkDir, repository, s.work, said)) {
        std::fprintf(stderr, "Lesson %d cannot start: %s\n", number, said.c_str());
        return false;
    }
    std::printf("%s\n", said.c_str());
    watch_shader_files(s.work.shaders[0].c_str(), s.work.shaders[1].c_str());
    active = true;
    return true;
}

bool lesson_active() { return active; }

// ---- checking ----

namespace {

void check_learner()
{
    LessonSession& s = lesson_session;
    last_checked = lighting_program;
    if (!lighting_program)
        return;  // nothing built yet: the banner says why
    const auto began = std::chrono::steady_clock::now();
    s.views = run_lesson_check(check, names_in_use());
    s.check_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    s.checked = true;
    const bool was_passed = s.passed;
    s.passed = check_passes(s.views);
    lab_request_frames();
    const std::vector<std::string> lines = describe_check(s.views);
    int differing = 0;
    for (size_t view = 0; view < lines.size(); ++view) {
        if (view_passes(s.views[view]))
            continue;
        ++differing;
        say(lines[view]);
    }
    char line[160];
    if (!s.passed)
        std::snprintf(line, sizeof line, "%d of %d views differ from the reference's (checked in %.0f ms)", differing,
                      static_cast<int>(s.views.size()), s.check_ms);
    else
        std::snprintf(line, sizeof line, "passed: all %d views draw as the reference's (checked in %.0f ms)",
                      static_cast<int>(s.views.size()), s.check_ms);
    say(line);
    if (!s.passed || was_passed)
        return;
    std::string error;
    if (note_pass(s.work, s.lesson, now_as_date(), error))
        say(s.work.passed + " says so" +
            (s.lesson.number < s.last_lesson
                 ? "; lesson " + std::to_string(s.lesson.number + 1) + " starts from this lesson's answer"
                 : ""));
    else
        std::fprintf(stderr, "Lesson %d: the pass could not be noted: %s\n", s.lesson.number, error.c_str());
}

void draw_differences();

}  // namespace

void start_lesson()
{
    LessonSession& s = lesson_session;
    note_scene_start();
    const std::string files[2] = {lesson_shader(s.lesson, LessonPair::Reference, 0),
                                  lesson_shader(s.lesson, LessonPair::Reference, 1)};
    std::vector<std::string> problems;
    const GLuint program = build_pair_from_files(files, problems);
    if (!program || !start_lesson_check(check, names_of(program))) {
        std::fprintf(stderr, "Lesson %d: its reference does not build, so nothing can be checked:\n", s.lesson.number);
        for (const std::string& problem : problems)
            std::fprintf(stderr, "  %s\n", problem.c_str());
        glDeleteProgram(program);
        active = false;
        return;
    }
    reference = names_of(program);
    offer_lesson_views(reference, draw_differences);
    say(s.lesson.title + " (the Lesson tab has its text; every save is checked against its reference)");
    check_learner();
}

void check_lesson_when_changed()
{
    if (active && lighting_program != last_checked)
        check_learner();
}

void show_grading_view(int view)
{
    SceneState state = grading_state(view);
    state.cube_slide = state.sphere_bounce = state.pyr_spin = false;
    put_scene_state(state);
    glBindBuffer(GL_UNIFORM_BUFFER, LightBuffers);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(Lights.size() * sizeof(LightProperties)),
                    Lights.data());
    glBindBuffer(GL_UNIFORM_BUFFER, MaterialBuffers);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(Materials.size() * sizeof(MaterialProperties)),
                    Materials.data());
    say("showing view " + std::to_string(view + 1) + ": " + grading_views[view].what +
        " (the animations stopped; the Presets tab's Reset puts the scene's lights back)");
    lab_request_frames();
}

// ---- the heat map ----

namespace {

// `picture` (the scene's size) over the scene's part of the window, its bottom-left
// corner at the window's (lab_layout.h), beside the panel.
void show_picture(const Picture& picture)
{
    if (!heat_texture) {
        glGenTextures(1, &heat_texture);
        glGenFramebuffers(1, &heat_framebuffer);
    }
    glBindTexture(GL_TEXTURE_2D, heat_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, picture.width, picture.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 picture.rgb.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, heat_framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, heat_texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, picture.width, picture.height, 0, 0, picture.width, picture.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void draw_differences()
{
    if (heat_target.width != ww || heat_target.height != hh) {
        delete_scene_target(heat_target);
        heat_target = make_scene_target(ww, hh);
    }
    const SceneState now = current_scene_state();
    const Picture learner = draw_scene_offscreen(heat_target, names_in_use(), now);
    const Picture drawn_by_reference = draw_scene_offscreen(heat_target, reference, now);
    show_picture(heat_map(learner, drawn_by_reference));
}

}  // namespace
