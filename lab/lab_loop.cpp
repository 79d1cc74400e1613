#include "lab_loop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "change_notices.h"
#include "debug_views.h"
#include "file_watch.h"
#include "frame_timing.h"
#include "gui.h"
#include "lab_input.h"
#include "lab_layout.h"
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

double next_poll = 0.0;        // glfwGetTime() of the next look at the files
bool settling_look = false;    // --watch=notices: a look is due an interval after a notice's
bool notices_running = false;  // the system's notices started

bool animating() { return cube_slide || sphere_bounce || pyr_spin; }

// Choices of the looks:
// - A notice makes the look come at once (the notice thread wakes the frame loop); the
//   looks every kWatchSeconds go on beside the notices, for what they miss (a file
//   reached through a symbolic link from another folder, a network drive's changes,
//   a folder removed and made again).
// - With --watch=notices the only looks are the notices' and, an interval after each,
//   the one that reads a change that was still settling: the benchmark measures the
//   notices that way, and the tests hold them to every way of saving.
void poll_files()
{
    const bool forced = take_reload_request();
    const double now = glfwGetTime();
    const bool noticed = notices_running && change_notices_waiting();
    const bool look_due = now >= next_poll && (lab_watch != LabWatch::Notices || settling_look);
    if (!forced && !noticed && !look_due)
        return;
    settling_look = noticed;
    next_poll = now + kWatchSeconds;
    poll_shaders(forced);
    poll_models(forced);
}

// Until an event, a notice (an empty event) or the next look that is due.
void wait_for_events()
{
    if (lab_watch == LabWatch::Notices && !settling_look)
        glfwWaitEvents();
    else
        glfwWaitEventsTimeout(std::max(next_poll - glfwGetTime(), 0.0));
}

// Posted from the notice thread: glfwPostEmptyEvent may be called from any thread.
void wake_frame_loop() { glfwPostEmptyEvent(); }

void start_notices()
{
    const double every_ms = kWatchSeconds * 1000.0;
    if (lab_watch == LabWatch::Looks) {
        std::printf("Watching the files by looking at them every %.0f ms (--watch=looks)\n", every_ms);
        return;
    }
    const std::string notices = start_change_notices(wake_frame_loop);
    notices_running = !notices.empty();
    if (!notices_running) {
        std::printf("The system gives no change notices for these folders: looking at the files every %.0f ms\n",
                    every_ms);
        lab_watch = LabWatch::Looks;
    } else if (lab_watch == LabWatch::Notices) {
        std::printf("Watching the files with %s alone (--watch=notices)\n", notices.c_str());
    } else {
        std::printf("Watching the files with %s, and looking at them every %.0f ms\n", notices.c_str(), every_ms);
    }
}

}  // namespace

LabWatch lab_watch = LabWatch::Both;

// The viewer's drawing reads the scene's size from ww and hh (its projection keeps the
// aspect) and draws into the viewport.
void lay_out_window()
{
    lab_window_layout =
        lab_layout(lab_window_width, lab_window_height, lab_pixels_across, lab_pixels_down, lab_panel_shown);
    ww = lab_window_layout.scene_width;
    hh = lab_window_layout.scene_height;
    glViewport(0, 0, ww, hh);
}

void start_lab(GLFWwindow* window)
{
    // The lab's callbacks (the viewer's keys among them); the scene's size is the
    // layout's, at every frame, and before the first program is tried at it.
    install_lab_callbacks(window);
    lay_out_window();

    // The five models' vertex arrays and buffers, read as every reload reads them
    // (a model file that cannot be read never stops the start), and the watch on them.
    start_models();

    // The material buffer, then the light buffer.
    build_materials();
    build_lights();

    // The lighting program, built as every reload builds it, and the watch on its files.
    start_shaders();

    // The system's notices for the watched files, which wake the frame loop.
    start_notices();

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
        lay_out_window();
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
        wait_for_events();
    // The clock runs only while something moves: an animation started after an idle
    // wait starts from where it stood.
    const double now = glfwGetTime();
    if (moving)
        advance_animations(now - elTime);
    elTime = now;
}

void end_lab()
{
    stop_change_notices();
    notices_running = false;
    end_gui();
}
