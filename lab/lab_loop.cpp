#include "lab_loop.h"

#include <algorithm>
#include <cstdio>

#include "debug_views.h"
#include "file_watch.h"
#include "frame_timing.h"
#include "gui.h"
#include "lab_input.h"
#include "lab_state.h"
#include "lesson_mode.h"
#include "lifecycle.h"
#include "lights.h"
#include "model_reload.h"
#include "probe.h"
#include "scene.h"
#include "screenshot.h"
#include "shader_reload.h"
#include "trial_draw.h"

namespace {

double next_poll = 0.0;  // glfwGetTime() of the next poll of the files

bool animating() { return cube_slide || sphere_bounce || pyr_spin; }

void poll_files()
{
    const bool forced = take_reload_request();
    const double now = glfwGetTime();
    if (!forced && now < next_poll)
        return;
    next_poll = now + kWatchSeconds;
    poll_shaders(forced);
    poll_models(forced);
}

}  // namespace

void start_lab(GLFWwindow* window)
{
    // The framebuffer size and the lab's callbacks (the viewer's keys among them).
    install_lab_callbacks(window);

    // The five models' vertex arrays and buffers, read as every reload reads them
    // (a model file that cannot be read never stops the start), and the watch on them.
    start_models();

    // The material buffer, then the light buffer.
    build_materials();
    build_lights();

    // The lighting program, built as every reload builds it, and the watch on its files.
    start_shaders();

    // The viewer's fixed GL state, the first camera position and the clock.
    set_fixed_gl_state();
    start_camera_and_clock();

    // Dear ImGui over the scene, chaining the lab's callbacks.
    start_gui(window);
    std::fflush(stdout);
}

void run_lab_frame(GLFWwindow* window)
{
    poll_files();
    check_lesson_when_changed();  // in a lesson, a new program is checked before it is drawn
    const bool moving = animating();
    if (moving || lab_take_frame()) {
        guard_values();  // a change that would make the frame run away is undone before it draws
        begin_frame_timing();
        // The scene as the chosen debug view draws it, and F12's picture of it alone.
        draw_lab_scene();
        save_requested_screenshot();
        run_probe(window);  // offscreen, after the scene: the window's picture is done
        draw_gui();
        end_frame_timing();
        glfwSwapBuffers(window);
        shader_frame_drawn();
    }
    if (moving)
        glfwPollEvents();
    else
        glfwWaitEventsTimeout(std::max(next_poll - glfwGetTime(), 0.0));
    // The clock runs only while something moves: an animation started after an idle
    // wait starts from where it stood.
    const double now = glfwGetTime();
    if (moving)
        advance_animations(now - elTime);
    elTime = now;
}
