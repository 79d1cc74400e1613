// Sections: the views; building a pair; the check.
//
// Choices of the views:
// - Six views, 640 x 480 as the viewer's window: the viewer's first picture; the
//   white light alone and the spot lights alone, from other sides; every light from
//   low down; and two with a grey ambient colour in every light (the scene's lights
//   have none, so without these an ambient term could not be told from none), one of
//   them with a single spot light on.
// - The animations run from the scene's start at the viewer's 60 frames a second, with
//   every switch on, to the view's time: the objects stand where the viewer would
//   show them then.
#include "lesson_check.h"

#include <cmath>
#include <cstdio>

#include "builtin_shaders.h"
#include "compile_log.h"
#include "lights.h"
#include "records.h"
#include "scene.h"
#include "shader_contract.h"
#include "shader_decision.h"
#include "shader_loader.h"

// ---- the views ----

const GradingView grading_views[] = {
    {"every light on, as the viewer starts", 45.0f, 53.5f, {1, 1, 1, 1}, 0.0f, 0.0},
    {"the white point light alone, from the far side", 225.0f, 40.0f, {1, 0, 0, 0}, 0.0f, 0.25},
    {"the three spot lights alone, from nearly overhead", 300.0f, 15.0f, {0, 1, 1, 1}, 0.0f, 0.5},
    {"every light on, from low down on the left", 280.0f, 78.0f, {1, 1, 1, 1}, 0.0f, 0.8},
    {"a grey ambient light in every light, the green spot light off", 160.0f, 60.0f, {1, 1, 0, 1}, 0.25f, 1.1},
    {"a grey ambient light, the red spot light alone on", 20.0f, 35.0f, {0, 1, 0, 0}, 0.25f, 1.4},
};
const int kGradingViews = sizeof grading_views / sizeof grading_views[0];

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

SceneState scene_start;
bool start_noted = false;

}  // namespace

void note_scene_start()
{
    scene_start = current_scene_state();
    scene_start.lights = scene_lights();
    scene_start.materials = scene_materials();
    start_noted = true;
}

SceneState grading_state(int view)
{
    if (!start_noted) {
        std::fprintf(stderr, "The lessons' views take the scene as it is now for its start\n");
        note_scene_start();
    }
    const GradingView& v = grading_views[view];
    const SceneState now = current_scene_state();
    SceneState state = scene_start;
    state.cube_slide = state.sphere_bounce = state.pyr_spin = true;
    put_scene_state(state);
    const long frames = std::lround(v.seconds / kFrameSeconds);
    for (long frame = 0; frame < frames; ++frame)
        advance_animations(kFrameSeconds);
    state = current_scene_state();
    put_scene_state(now);

    state.azimuth = v.azimuth;
    state.elevation = v.elevation;
    for (int i = 0; i < 4; ++i)
        state.light_on[i] = v.light_on[i];
    if (v.ambient > 0.0f)
        for (LightProperties& light : state.lights)
            light.ambient = vec4(vec3(v.ambient), 1.0f);
    return state;
}

// ---- building a pair ----

GLuint build_pair_from_files(const std::string (&files)[2], std::vector<std::string>& problems)
{
    const char* const stages[2] = {"vertex shader", "fragment shader"};
    std::string texts[2];
    for (int stage = 0; stage < 2; ++stage) {
        const ShaderText file = read_shader_text(files[stage].c_str(), stages[stage]);
        const std::string refusal = file.read ? driver_refusal(file) : files[stage] + " cannot be read: " + file.why;
        if (!refusal.empty()) {
            problems.push_back(refusal);
            return 0;
        }
        texts[stage] = file.text;
    }
    const char* const sources[2] = {texts[0].c_str(), texts[1].c_str()};
    const GLuint program = BuildProgram(sources, [&](int stage, const std::string& log) {
        const std::vector<ShaderProblem> found = stage < 2
                                                     ? read_compile_log(log, stages[stage], files[stage], texts[stage])
                                                     : read_compile_log(log, "link", "", "");
        for (const ShaderProblem& problem : found)
            problems.push_back(describe(problem));
    });
    if (!program)
        return 0;
    bool errors = false;
    for (const ContractFinding& finding : check_shader_contract(program, texts[0], texts[1])) {
        if (finding.grade != ContractGrade::Error)
            continue;
        errors = true;
        problems.push_back("contract: error: " + finding.text);
    }
    if (!errors)
        return program;
    glDeleteProgram(program);
    return 0;
}

// ---- the check ----

bool start_lesson_check(LessonCheck& check, const ProgramNames& reference)
{
    const GLuint labels =
        build_builtin_program("region labels", shipped_vertex_source, region_label_fragment_source().c_str());
    if (!labels)
        return false;
    check.labels = names_of(labels);
    check.target = make_scene_target(kGradingWidth, kGradingHeight);
    check.reference.clear();
    check.regions.clear();
    for (int view = 0; view < kGradingViews; ++view) {
        const SceneState state = grading_state(view);
        check.reference.push_back(draw_scene_offscreen(check.target, reference, state));
        check.regions.push_back(draw_scene_offscreen(check.target, check.labels, state));
    }
    return true;
}

void end_lesson_check(LessonCheck& check)
{
    glDeleteProgram(check.labels.program);
    delete_scene_target(check.target);
    check = LessonCheck();
}

std::vector<PictureDifference> run_lesson_check(const LessonCheck& check, const ProgramNames& learner)
{
    std::vector<PictureDifference> views;
    for (int view = 0; view < kGradingViews; ++view) {
        const Picture picture = draw_scene_offscreen(check.target, learner, grading_state(view));
        views.push_back(compare_pictures(picture, check.reference[static_cast<size_t>(view)],
                                         check.regions[static_cast<size_t>(view)]));
    }
    return views;
}

std::vector<std::string> describe_check(const std::vector<PictureDifference>& views)
{
    std::vector<std::string> lines;
    for (size_t view = 0; view < views.size(); ++view)
        lines.push_back(describe_view(static_cast<int>(view) + 1, static_cast<int>(views.size()), views[view]));
    return lines;
}

bool check_passes(const std::vector<PictureDifference>& views)
{
    for (const PictureDifference& view : views)
        if (!view_passes(view))
            return false;
    return true;
}
