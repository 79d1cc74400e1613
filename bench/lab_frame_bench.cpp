// Frames per second of the lab's frame, with its panel hidden and shown, against the
// viewer's frame, all in one lab window and process, as frame_bench measures the
// viewer's. Run from build/ so the data files are found.
//   lab_frame_bench [ROUNDS [FRAMES]]   one row per variant: frames per second and the
//                                       ratio to the viewer's frame within each round,
//                                       each as median, min and max
//
//   viewer          run_frame: the scene, events, animations, swap
//   lab             run_lab_frame: the same with the watcher's polls, the frame timing
//                   and Dear ImGui's frame (the banner, and the panel when shown)
//   picture check   with the panel hidden the lab's picture is the viewer's; shown,
//                   the panel is drawn over it
//   rounds          blocks of FRAMES frames per variant, interleaved and rotated
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "drawing.h"
#include "frame_rounds.h"
#include "gui.h"
#include "lab_input.h"
#include "lab_loop.h"
#include "lab_state.h"
#include "lifecycle.h"
#include "lights.h"
#include "model_reload.h"
#include "models.h"
#include "shader_reload.h"
#include "stdout_capture.h"
#include "window.h"

namespace {

GLFWwindow* window = nullptr;

void viewer_frame() { run_frame(window); }

void lab_hidden_frame()
{
    lab_panel_shown = false;
    run_lab_frame(window);
}

void lab_shown_frame()
{
    lab_panel_shown = true;
    run_lab_frame(window);
}

// ---- picture check ----

// The scene alone, then the same state with the lab's windows over it (the panel
// shown or not): the largest channel difference. Dear ImGui lays a window out unseen
// in its first frame, so the windows are built twice.
int difference_with_gui(bool panel)
{
    lab_panel_shown = panel;
    display();
    const std::vector<unsigned char> scene = back_buffer();
    draw_gui();
    display();
    draw_gui();
    const std::vector<unsigned char> lab = back_buffer();
    glfwSwapBuffers(window);
    return largest_difference(scene, lab);
}

// ---- start ----

// The lab's start-up (lab/main.cpp's steps), its messages kept off the table.
bool start_lab_quietly()
{
    const StdoutCapture quiet(StdoutCapture::Keep::Nothing);
    window = CreateWindow("Sparkveil lab");
    if (!window)
        return false;
    install_lab_callbacks(window);
    build_geometry();
    build_materials();
    build_lights();
    start_models();
    start_shaders();
    set_fixed_gl_state();
    start_camera_and_clock();
    start_gui(window);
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
    if (hidden_difference > 3 || shown_difference <= 3) {
        std::fprintf(stderr,
                     "lab_frame_bench: the lab's windows change the picture by up to %d/255 with the panel "
                     "hidden and %d/255 with it shown\n",
                     hidden_difference, shown_difference);
        return 1;
    }
    std::vector<Variant> variants = {
        {"viewer", viewer_frame, {}}, {"lab_hidden", lab_hidden_frame, {}}, {"lab_shown", lab_shown_frame, {}}};
    run_rounds(variants, rounds, frames);
    print_rounds(variants, variants[0]);
    end_gui();
    glfwTerminate();
    return 0;
}
