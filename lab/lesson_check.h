// A lesson's check: the learner's program and the lesson's reference drawn offscreen
// (offscreen_scene.h) from a fixed set of views, each compared pixel by pixel
// (picture_diff.h). The views turn the camera, switch lights off and on, give the
// lights an ambient colour and run the animations to fixed times, so that a shader
// tuned to one picture does not pass.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

#include "offscreen_scene.h"
#include "picture_diff.h"
#include "program_names.h"

struct GradingView {
    const char* what;          // what it shows, for the learner
    float azimuth, elevation;  // degrees, as the camera's (scene.h)
    GLint light_on[4];         // per light: 1 on, 0 off
    float ambient;             // every light's ambient grey; 0 keeps the scene's own (black)
    double seconds;            // the animations' time since their start
};
extern const GradingView grading_views[];
extern const int kGradingViews;
constexpr int kGradingWidth = 640;  // pixels: the viewer's window
constexpr int kGradingHeight = 480;

// The scene's state now is the start the views' animations run from: called before
// the first animation step (the lab's start, the check's, a test's).
void note_scene_start();

// The scene as view `view` (0-based) shows it, with the scene's own records.
SceneState grading_state(int view);

// The program of a shader pair's files, taken as the lab's reload takes the learner's:
// read as regular files, screened for what no driver should be handed, compiled,
// linked and held to the viewer's contract. 0 with each problem in `problems` (a file
// that cannot be read or is refused, the compiler's lines as file:line: ..., the
// contract's errors).
GLuint build_pair_from_files(const std::string (&files)[2], std::vector<std::string>& problems);

// What the check keeps of the reference: its picture and the region labels of each view.
struct LessonCheck {
    SceneTarget target;
    ProgramNames labels;  // the lab's region-label program
    std::vector<Picture> reference, regions;
};

// Draws the reference's pictures of every view; false when the label program does not
// build (a fault of the lab, reported on standard error).
bool start_lesson_check(LessonCheck& check, const ProgramNames& reference);
void end_lesson_check(LessonCheck& check);

// Every view of `learner` against the reference's.
std::vector<PictureDifference> run_lesson_check(const LessonCheck& check, const ProgramNames& learner);

// One line per view, as describe_view words them.
std::vector<std::string> describe_check(const std::vector<PictureDifference>& views);
bool check_passes(const std::vector<PictureDifference>& views);
