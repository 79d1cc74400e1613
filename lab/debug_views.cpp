// Sections: the views' programs; the keys and the panel's part; drawing.
//
// Choices:
// - Each view draws through the viewer's display() with its own program's names put
//   in for its draws (program_names.h); each built-in program's names are looked up
//   once, when it is first built.
// - A view's program is built the first time the view is chosen: a lab that never
//   asks for one builds none.
// - The A/B split draws the whole frame with the learner's pair, then clears and
//   draws the right half (from column width / 2) again with the shipped pair (a
//   lesson's reference) behind a scissor: the right half is exactly the shipped
//   picture, the left exactly the learner's, and with the shipped pair in the files
//   the split shows nothing.
#include "debug_views.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>

#include "builtin_shaders.h"
#include "drawing.h"
#include "gizmos.h"
#include "imgui.h"
#include "lab_state.h"
#include "not_finite_view.h"
#include "program_names.h"
#include "scene.h"
#include "screenshot.h"

LabView lab_view = LabView::Shaded;

namespace {

// ---- the views' programs ----

struct ViewInfo {
    const char* name;
    int shader;  // view_fragment_source's number; 0 for none of them
};
const ViewInfo views[kLabViews] = {
    {"your shaders", 0},        // the learner's pair, as the viewer draws
    {"normals as colours", 1},  // the views' fragment shaders
    {"N.L", 2},
    {"diffuse only", 3},
    {"specular only", 4},
    {"spot factor", 5},
    {"A/B split", 0},                       // the learner's pair, then the shipped pair on the right
    {"differences from the reference", 0},  // a lesson's heat map
    {"NaN and infinities", 0},              // the learner's pair, into a float target (not_finite_view.h)
};

ProgramNames lesson_reference;           // in a lesson, the split's right half
void (*lesson_differences)() = nullptr;  // in a lesson, the heat map's drawing

bool offered(int view) { return view != static_cast<int>(LabView::Differences) || lesson_differences; }

ProgramNames built[kLabViews];  // by view; the split's is the shipped pair
bool tried[kLabViews] = {};

const ProgramNames& program_for(LabView view)
{
    if (view == LabView::Split && lesson_differences)
        return lesson_reference;
    const int v = static_cast<int>(view);
    if (!tried[v]) {
        tried[v] = true;
        GLuint program = 0;
        if (view == LabView::Split) {
            program = build_builtin_program("shipped", shipped_vertex_source, shipped_fragment_source);
        } else {
            program = build_builtin_program(views[v].name, shipped_vertex_source,
                                            view_fragment_source(views[v].shader).c_str());
        }
        built[v] = names_of(program);
    }
    return built[v];
}

}  // namespace

const char* lab_view_name(LabView view) { return views[static_cast<int>(view)].name; }

void choose_lab_view(LabView view)
{
    lab_view = view;
    std::printf("View: %s\n", lab_view_name(view));
    std::fflush(stdout);
    lab_request_frames();
}

void offer_lesson_views(const ProgramNames& reference, void (*draw_differences)())
{
    lesson_reference = reference;
    lesson_differences = draw_differences;
}

// ---- the keys and the panel's part ----

bool take_view_key(int key, int action)
{
    if (action != GLFW_PRESS)
        return key == GLFW_KEY_F6 || key == GLFW_KEY_F7 || key == GLFW_KEY_F12;
    int next = (static_cast<int>(lab_view) + 1) % kLabViews;
    if (!offered(next))
        next = (next + 1) % kLabViews;
    if (key == GLFW_KEY_F6)
        choose_lab_view(static_cast<LabView>(next));
    else if (key == GLFW_KEY_F7)
        show_gizmos(!lab_gizmos_shown);
    else if (key == GLFW_KEY_F12)
        request_screenshot();
    else
        return false;
    return true;
}

void views_panel_part()
{
    ImGui::Separator();
    int chosen = static_cast<int>(lab_view);
    if (ImGui::BeginCombo("view (F6)", lab_view_name(lab_view))) {
        for (int v = 0; v < kLabViews; ++v)
            if (offered(v) && ImGui::Selectable(views[v].name, v == chosen))
                chosen = v;
        ImGui::EndCombo();
    }
    if (chosen != static_cast<int>(lab_view))
        choose_lab_view(static_cast<LabView>(chosen));
    bool shown = lab_gizmos_shown;
    if (ImGui::Checkbox("light gizmos (F7)", &shown))
        show_gizmos(shown);
}

// ---- drawing ----

void draw_lab_scene()
{
    if (lab_view == LabView::Shaded) {
        display();
    } else if (lab_view == LabView::NotFinite) {
        draw_not_finite_view();
    } else if (lab_view == LabView::Differences) {
        lesson_differences ? lesson_differences() : display();
    } else if (lab_view != LabView::Split) {
        display_with(program_for(lab_view));
    } else {
        display();
        glEnable(GL_SCISSOR_TEST);
        glScissor(ww / 2, 0, ww - ww / 2, hh);
        display_with(program_for(LabView::Split));
        glDisable(GL_SCISSOR_TEST);
    }
    if (lab_gizmos_shown)
        draw_gizmos();
}
