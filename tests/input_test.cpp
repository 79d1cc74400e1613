// Key handling, driven with events as the window library reports them. The window
// has no GL context: keys need only the window's close flag.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "camera.h"
#include "input.h"
#include "lights.h"
#include "scene.h"
#include "scene_probes.h"

namespace {

// Sends made-up key events straight to key_callback and compares the globals it changes (camera
// angles, eye, animation switches and lightOn) with what a table row expects. The helpers build
// event lists, the rows pair them with a state before and after, and KeyTest sets the state, plays
// the events and compares. Those globals and the one window are shared by the tests, so each test
// first sets what it depends on. The window is made on first use, and the process aborts if that
// fails, as when there is no display.
GLFWwindow* window_without_context()
{
    static GLFWwindow* window = nullptr;
    if (!window) {
        if (!glfwInit())
            std::abort();
        // Without this hint GLFW would create an OpenGL context along with the window.
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window = glfwCreateWindow(64, 64, "keys", nullptr, nullptr);
        if (!window)
            std::abort();
    }
    return window;
}

struct Event {
    int key, action, mods = 0;
};

// Two events, and the camera keys act on both: a tap of A is expected to turn by 2 * daz.
std::vector<Event> tap(int key, int mods = 0) { return {{key, GLFW_PRESS, mods}, {key, GLFW_RELEASE, mods}}; }
// Gives repeats + 2 events, so three repeats of A turn the camera five steps, while a switch key
// must toggle just once.
std::vector<Event> hold(int key, int repeats)
{
    std::vector<Event> events = {{key, GLFW_PRESS}};
    for (int i = 0; i < repeats; ++i)
        events.push_back({key, GLFW_REPEAT});
    events.push_back({key, GLFW_RELEASE});
    return events;
}
// Presses without releases, so that a camera key moves exactly one step, as the limit cases need.
std::vector<Event> presses(std::initializer_list<int> keys)
{
    std::vector<Event> events;
    for (int key : keys)
        events.push_back({key, GLFW_PRESS});
    return events;
}

// In the order of the keys V, B and N; the rows fill it by position.
struct Switches {
    bool slide = true, bounce = true, spin = true;
};

const std::vector<GLint> kAllOn = {1, 1, 1, 1, 0, 0, 0, 0};

// The state a case starts from and the state its events leave; what a row does not
// name is the start camera, every animation on and lights 0 to 3 on.
struct KeyCase {
    // The rows are built by position, and camera_after stands before camera_before so that most
    // can leave the start state out.
    const char* name;
    std::vector<Event> events;
    CameraAngles camera_after = start_camera;
    CameraAngles camera_before = start_camera;
    Switches switches_after = {};
    std::vector<GLint> lights_after = kAllOn;
};

// Rows for the three kinds of case: a camera move, an animation switch, light switches.
KeyCase orbit(const char* name, std::vector<Event> events, CameraAngles after, CameraAngles before = start_camera)
{
    return {name, std::move(events), after, before};
}
KeyCase animations(const char* name, std::vector<Event> events, Switches after)
{
    return {name, std::move(events), start_camera, start_camera, after};
}
KeyCase lights(const char* name, std::vector<Event> events, std::vector<GLint> after = kAllOn)
{
    return {name, std::move(events), start_camera, start_camera, {}, std::move(after)};
}

const float kAz = start_camera.azimuth, kEl = start_camera.elevation;

// The limit rows work with steps of 2. W from 179 reaches 181 and is put back to 179, while from
// 178 it reaches 180, which is allowed. A from 359 reaches 361 and wraps to 1, D from 1 reaches -1
// and wraps to 359, and exactly 360 is kept.
const KeyCase kCases[] = {
    orbit("tap_a_turns_two_steps", tap(GLFW_KEY_A), {kAz + 2 * daz, kEl}),
    orbit("hold_a_adds_a_step_per_repeat", hold(GLFW_KEY_A, 3), {kAz + 5 * daz, kEl}),
    orbit("tap_d_turns_back", tap(GLFW_KEY_D), {kAz - 2 * daz, kEl}),
    orbit("tap_w_lowers_the_camera", tap(GLFW_KEY_W), {kAz, kEl + 2 * del}),
    orbit("tap_s_raises_the_camera", tap(GLFW_KEY_S), {kAz, kEl - 2 * del}),
    orbit("w_past_180_is_replaced_by_179", presses({GLFW_KEY_W}), {kAz, 179}, {kAz, 179}),
    orbit("s_below_0_is_replaced_by_1", presses({GLFW_KEY_S}), {kAz, 1}, {kAz, 1}),
    orbit("w_to_exactly_180_stays", presses({GLFW_KEY_W}), {kAz, 180}, {kAz, 178}),
    orbit("a_past_360_wraps", presses({GLFW_KEY_A}), {1, kEl}, {359, kEl}),
    orbit("d_below_0_wraps", presses({GLFW_KEY_D}), {359, kEl}, {1, kEl}),
    orbit("a_to_exactly_360_stays", presses({GLFW_KEY_A}), {360, kEl}, {358, kEl}),
    animations("held_v_toggles_once", hold(GLFW_KEY_V, 4), {false, true, true}),
    animations("shift_v_toggles_like_v", tap(GLFW_KEY_V, GLFW_MOD_SHIFT), {false, true, true}),
    animations("v_twice_restores", presses({GLFW_KEY_V, GLFW_KEY_V}), {true, true, true}),
    animations("held_b_toggles_once", hold(GLFW_KEY_B, 2), {true, false, true}),
    animations("held_n_toggles_once", hold(GLFW_KEY_N, 2), {true, true, false}),
    lights("held_0_switches_light_0_once", hold(GLFW_KEY_0, 3), {0, 1, 1, 1, 0, 0, 0, 0}),
    lights("keys_1_to_3_switch_their_lights", presses({GLFW_KEY_1, GLFW_KEY_2, GLFW_KEY_3}), {1, 0, 0, 0, 0, 0, 0, 0}),
    lights("light_key_twice_restores", presses({GLFW_KEY_2, GLFW_KEY_2})),
    lights("keys_4_to_9_change_nothing",
           presses({GLFW_KEY_4, GLFW_KEY_5, GLFW_KEY_6, GLFW_KEY_7, GLFW_KEY_8, GLFW_KEY_9})),
};

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, Events)
{
    const KeyCase& c = GetParam();
    GLFWwindow* window = window_without_context();
    // Set directly, because the callback works on globals that still hold what the case before
    // left. The eye needs no reset, as the events recompute it.
    azimuth = c.camera_before.azimuth;
    elevation = c.camera_before.elevation;
    cube_slide = sphere_bounce = pyr_spin = true;
    std::copy(kAllOn.begin(), kAllOn.end(), lightOn);
    // The Escape test leaves this flag set on the shared window, which would fail the last check
    // here.
    glfwSetWindowShouldClose(window, GLFW_FALSE);

    for (const Event& e : c.events)
        key_callback(window, e.key, 0, e.action, e.mods);

    EXPECT_EQ(azimuth, c.camera_after.azimuth);
    EXPECT_EQ(elevation, c.camera_after.elevation);
    EXPECT_EQ(cube_slide, c.switches_after.slide);
    EXPECT_EQ(sphere_bounce, c.switches_after.bounce);
    EXPECT_EQ(pyr_spin, c.switches_after.spin);
    EXPECT_EQ(std::vector<GLint>(lightOn, lightOn + 8), c.lights_after);
    // The eye must belong to the final angles, not to those before the last event.
    EXPECT_EQ(eye, compute_eye());
    EXPECT_FALSE(glfwWindowShouldClose(window));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Keys, EscapeClosesOnPressRepeatAndRelease)
{
    GLFWwindow* window = window_without_context();
    for (int action : {GLFW_PRESS, GLFW_REPEAT, GLFW_RELEASE}) {
        // Cleared for each action, or the flag set by the press would let repeat and release pass
        // unseen.
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        key_callback(window, GLFW_KEY_ESCAPE, 0, action, 0);
        EXPECT_TRUE(glfwWindowShouldClose(window)) << "action " << action;
    }
}

TEST(Keys, EveryEventRecomputesTheEye)
{
    azimuth = 90.0f;
    elevation = 90.0f;
    // A stale value that the angles above should not give, so the check passes only if the
    // callback writes the eye.
    eye = vec3(100.0f);
    // A release of Z, a key that no row above uses, shows that the eye is recomputed even when the
    // event changes nothing else.
    key_callback(window_without_context(), GLFW_KEY_Z, 0, GLFW_RELEASE, 0);
    EXPECT_EQ(eye, compute_eye());
}

}  // namespace
