// Frames per second of the lab's frame, with its panel hidden and shown, with each
// debug view and with the light gizmos, against the viewer's frame, all in one lab
// window and process, as frame_bench measures the viewer's. Run from build/ so the
// data files are found.
//   lab_frame_bench [ROUNDS [FRAMES]]   two tables of the same rounds, one row per
//                                       variant: frames per second, and the ratio to
//                                       the viewer's frame (the first table) or to the
//                                       lab's plain frame, panel hidden (the second)
//                                       within each round, each as median, min and max
//
//   viewer          run_frame: the scene, events, animations, swap
//   lab             run_lab_frame: the same with the watcher's polls, the frame timing
//                   and Dear ImGui's frame (the banner, and the panel when shown)
//   view_*, gizmos  the lab's frame, panel hidden, in a debug view or with the gizmos
//   picture check   the lab's scene is the viewer's picture, the panel hidden or
//                   shown (beside it, never over it); each view and the gizmos change the
//                   picture, but the A/B split, with the shipped shaders in the files
//   rounds          blocks of FRAMES frames per variant, interleaved and rotated
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "debug_views.h"
#include "drawing.h"
#include "frame_rounds.h"
#include "gizmos.h"
#include "gui.h"
#include "lab_layout.h"
#include "lab_loop.h"
#include "lab_state.h"
#include "lifecycle.h"
#include "stdout_capture.h"
#include "window.h"

namespace {

GLFWwindow* window = nullptr;

// The viewer's frame over the whole window, as the viewer draws in a window that size.
void viewer_frame()
{
    lab_panel_shown = false;
    lay_out_window();
    run_frame(window);
}

// The lab's frame with the panel, the view and the gizmos as given.
void lab_frame(bool panel, LabView view, bool gizmos)
{
    lab_panel_shown = panel;
    lab_view = view;
    lab_gizmos_shown = gizmos;
    run_lab_frame(window);
}

void lab_hidden_frame() { lab_frame(false, LabView::Shaded, false); }
void lab_shown_frame() { lab_frame(true, LabView::Shaded, false); }
template <LabView view>
void view_frame()
{
    lab_frame(false, view, false);
}
void gizmos_frame() { lab_frame(false, LabView::Shaded, true); }

// ---- picture check ----

// The scene alone, then the same state with the lab's windows drawn (the panel shown
// or not): the largest channel difference within the scene. Dear ImGui lays a window out unseen
// in its first frame, so the windows are built twice.
int difference_with_gui(bool panel)
{
    lab_panel_shown = panel;
    lab_view = LabView::Shaded;
    lab_gizmos_shown = false;
    lay_out_window();
    display();
    const std::vector<unsigned char> scene = back_buffer();
    draw_gui();
    display();
    draw_gui();
    const std::vector<unsigned char> lab = back_buffer();
    glfwSwapBuffers(window);
    return largest_difference(scene, lab);
}

// The plain scene, then the scene in `view` (with the gizmos or not): the largest
// channel difference.
int difference_of_view(LabView view, bool gizmos)
{
    lab_view = LabView::Shaded;
    lab_gizmos_shown = false;
    draw_lab_scene();
    const std::vector<unsigned char> plain = back_buffer();
    lab_view = view;
    lab_gizmos_shown = gizmos;
    draw_lab_scene();
    const std::vector<unsigned char> seen = back_buffer();
    glfwSwapBuffers(window);
    return largest_difference(plain, seen);
}

// ---- start ----

// The lab's start-up, its messages kept off the table.
bool start_lab_quietly()
{
    const StdoutCapture quiet(StdoutCapture::Keep::Nothing);
    window = CreateWindowOfSize("Sparkveil lab", kLabWindowWidth, kLabWindowHeight);
    if (!window)
        return false;
    start_lab(window);
    run_lab_frame(window);  // the first frame says the shaders were built
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
    if (!start_lab_quietly())
        return 1;
    const int hidden_difference = difference_with_gui(false);
    const int shown_difference = difference_with_gui(true);
    if (hidden_difference > 3 || shown_difference > 3) {
        std::fprintf(stderr,
                     "lab_frame_bench: the lab's windows change the scene by up to %d/255 with the panel "
                     "hidden and %d/255 with it shown\n",
                     hidden_difference, shown_difference);
        return 1;
    }
    const struct {
        LabView view;
        bool gizmos;
    } changes[] = {{LabView::Normals, false},  {LabView::NDotL, false},      {LabView::Diffuse, false},
                   {LabView::Specular, false}, {LabView::SpotFactor, false}, {LabView::Split, false},
                   {LabView::Shaded, true}};
    for (const auto& change : changes) {
        const int difference = difference_of_view(change.view, change.gizmos);
        if ((difference <= 3) != (change.view == LabView::Split)) {
            std::fprintf(stderr, "lab_frame_bench: %s%s changes the picture by up to %d/255\n",
                         lab_view_name(change.view), change.gizmos ? " with the gizmos" : "", difference);
            return 1;
        }
    }
    std::vector<Variant> variants = {{"viewer", viewer_frame, {}},
                                     {"lab_hidden", lab_hidden_frame, {}},
                                     {"lab_shown", lab_shown_frame, {}},
                                     {"view_normals", view_frame<LabView::Normals>, {}},
                                     {"view_n_dot_l", view_frame<LabView::NDotL>, {}},
                                     {"view_diffuse", view_frame<LabView::Diffuse>, {}},
                                     {"view_specular", view_frame<LabView::Specular>, {}},
                                     {"view_spot_factor", view_frame<LabView::SpotFactor>, {}},
                                     {"view_split", view_frame<LabView::Split>, {}},
                                     {"gizmos", gizmos_frame, {}}};
    run_rounds(variants, rounds, frames);
    print_rounds(variants, variants[0]);
    std::printf("\n");
    print_rounds(variants, variants[1]);
    end_lab();
    glfwTerminate();
    return 0;
}
