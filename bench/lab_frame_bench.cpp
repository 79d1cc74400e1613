// Frames per second of the lab's frame, with its panel hidden and shown, with each
// debug view and with the light gizmos, against the viewer's frame, all in one lab
// window and process, as frame_bench measures the viewer's. Run from build/ so the
// data files are found.
//   lab_frame_bench [ROUNDS [FRAMES]]   one row per variant: frames per second, and the
//                                       ratios to the viewer's frame and to the lab's
//                                       plain frame (panel hidden) within each round,
//                                       each as median, min and max
//
//   viewer          run_frame: the scene, events, animations, swap
//   lab             run_lab_frame: the same with the watcher's polls, the frame timing
//                   and Dear ImGui's frame (the banner, and the panel when shown)
//   view_*, gizmos  the lab's frame, panel hidden, in a debug view or with the gizmos
//   picture check   with the panel hidden the lab's picture is the viewer's; shown,
//                   the panel is drawn over it; each view and the gizmos change the
//                   picture, but the A/B split, with the shipped shaders in the files
//   rounds          blocks of FRAMES frames per variant, interleaved and rotated
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "debug_views.h"
#include "drawing.h"
#include "gizmos.h"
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

std::vector<unsigned char> back_buffer()
{
    std::vector<unsigned char> pixels(static_cast<size_t>(ww) * static_cast<size_t>(hh) * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, ww, hh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int largest_difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// The scene alone, then the same state with the lab's windows over it (the panel
// shown or not): the largest channel difference. Dear ImGui lays a window out unseen
// in its first frame, so the windows are built twice.
int difference_with_gui(bool panel)
{
    lab_panel_shown = panel;
    lab_view = LabView::Shaded;
    lab_gizmos_shown = false;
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

// ---- rounds ----

struct Variant {
    const char* name;
    void (*frame)();
    std::vector<double> fps;
};

struct Spread {
    double median, min, max;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

double frames_per_second(void (*frame)(), int frames)
{
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    glFinish();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return frames / seconds.count();
}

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
    for (Variant& v : variants)
        frames_per_second(v.frame, frames / 4);  // warm-up
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < variants.size(); ++k) {
            Variant& v = variants[(static_cast<size_t>(r) + k) % variants.size()];
            v.fps.push_back(frames_per_second(v.frame, frames));
        }
    const Variant &viewer = variants[0], &plain = variants[1];
    std::printf(
        "variant fps_median fps_min fps_max x_viewer_median x_viewer_min x_viewer_max x_lab_median x_lab_min "
        "x_lab_max\n");
    for (const Variant& v : variants) {
        std::vector<double> to_viewer, to_plain;
        for (size_t r = 0; r < v.fps.size(); ++r) {
            to_viewer.push_back(v.fps[r] / viewer.fps[r]);
            to_plain.push_back(v.fps[r] / plain.fps[r]);
        }
        const Spread fps = spread(v.fps), x_viewer = spread(to_viewer), x_plain = spread(to_plain);
        std::printf("%s %.1f %.1f %.1f %.3f %.3f %.3f %.3f %.3f %.3f\n", v.name, fps.median, fps.min, fps.max,
                    x_viewer.median, x_viewer.min, x_viewer.max, x_plain.median, x_plain.min, x_plain.max);
    }
    end_gui();
    glfwTerminate();
    return 0;
}
