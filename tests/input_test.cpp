// Key handling, driven with events as the window library reports them. The window
// has no GL context: keys need only the window's close flag.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <vector>

#include "camera.h"
#include "input.h"
#include "lights.h"
#include "scene.h"

namespace {

GLFWwindow* window_without_context()
{
    static GLFWwindow* window = nullptr;
    if (!window) {
        if (!glfwInit())
            std::abort();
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

struct KeyCase {
    const char* name;
    float azimuth_before, elevation_before;
    std::vector<Event> events;
    float azimuth_after, elevation_after;
    bool slide, bounce, spin;     // the animation switches afterwards
    std::vector<GLint> lights;    // lightOn[0..7] afterwards
};

const std::vector<GLint> kAllOn = {1, 1, 1, 1, 0, 0, 0, 0};

std::vector<Event> tap(int key, int mods = 0) { return {{key, GLFW_PRESS, mods}, {key, GLFW_RELEASE, mods}}; }
std::vector<Event> hold(int key, int repeats)
{
    std::vector<Event> events = {{key, GLFW_PRESS}};
    for (int i = 0; i < repeats; ++i)
        events.push_back({key, GLFW_REPEAT});
    events.push_back({key, GLFW_RELEASE});
    return events;
}
std::vector<Event> press(int key) { return {{key, GLFW_PRESS}}; }

const KeyCase kCases[] = {
    {"tap_a_turns_two_steps", 45, 53.5f, tap(GLFW_KEY_A), 49, 53.5f, true, true, true, kAllOn},
    {"hold_a_adds_a_step_per_repeat", 45, 53.5f, hold(GLFW_KEY_A, 3), 55, 53.5f, true, true, true, kAllOn},
    {"tap_d_turns_back", 45, 53.5f, tap(GLFW_KEY_D), 41, 53.5f, true, true, true, kAllOn},
    {"tap_w_lowers_the_camera", 45, 53.5f, tap(GLFW_KEY_W), 45, 57.5f, true, true, true, kAllOn},
    {"tap_s_raises_the_camera", 45, 53.5f, tap(GLFW_KEY_S), 45, 49.5f, true, true, true, kAllOn},
    {"w_past_180_is_replaced_by_179", 45, 179, press(GLFW_KEY_W), 45, 179, true, true, true, kAllOn},
    {"s_below_0_is_replaced_by_1", 45, 1, press(GLFW_KEY_S), 45, 1, true, true, true, kAllOn},
    {"w_to_exactly_180_stays", 45, 178, press(GLFW_KEY_W), 45, 180, true, true, true, kAllOn},
    {"a_past_360_wraps", 359, 53.5f, press(GLFW_KEY_A), 1, 53.5f, true, true, true, kAllOn},
    {"d_below_0_wraps", 1, 53.5f, press(GLFW_KEY_D), 359, 53.5f, true, true, true, kAllOn},
    {"a_to_exactly_360_stays", 358, 53.5f, press(GLFW_KEY_A), 360, 53.5f, true, true, true, kAllOn},
    {"held_v_toggles_once", 45, 53.5f, hold(GLFW_KEY_V, 4), 45, 53.5f, false, true, true, kAllOn},
    {"shift_v_toggles_like_v", 45, 53.5f, tap(GLFW_KEY_V, GLFW_MOD_SHIFT), 45, 53.5f, false, true, true, kAllOn},
    {"v_twice_restores", 45, 53.5f, {{GLFW_KEY_V, GLFW_PRESS}, {GLFW_KEY_V, GLFW_PRESS}}, 45, 53.5f, true, true,
     true, kAllOn},
    {"held_b_toggles_once", 45, 53.5f, hold(GLFW_KEY_B, 2), 45, 53.5f, true, false, true, kAllOn},
    {"held_n_toggles_once", 45, 53.5f, hold(GLFW_KEY_N, 2), 45, 53.5f, true, true, false, kAllOn},
    {"held_0_switches_light_0_once", 45, 53.5f, hold(GLFW_KEY_0, 3), 45, 53.5f, true, true, true,
     {0, 1, 1, 1, 0, 0, 0, 0}},
    {"keys_1_to_3_switch_their_lights", 45, 53.5f,
     {{GLFW_KEY_1, GLFW_PRESS}, {GLFW_KEY_2, GLFW_PRESS}, {GLFW_KEY_3, GLFW_PRESS}}, 45, 53.5f, true, true, true,
     {1, 0, 0, 0, 0, 0, 0, 0}},
    {"light_key_twice_restores", 45, 53.5f, {{GLFW_KEY_2, GLFW_PRESS}, {GLFW_KEY_2, GLFW_PRESS}}, 45, 53.5f, true,
     true, true, kAllOn},
    {"keys_4_to_9_change_nothing", 45, 53.5f,
     {{GLFW_KEY_4, GLFW_PRESS}, {GLFW_KEY_5, GLFW_PRESS}, {GLFW_KEY_6, GLFW_PRESS}, {GLFW_KEY_7, GLFW_PRESS},
      {GLFW_KEY_8, GLFW_PRESS}, {GLFW_KEY_9, GLFW_PRESS}},
     45, 53.5f, true, true, true, kAllOn},
};

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, Events)
{
    const KeyCase& c = GetParam();
    GLFWwindow* window = window_without_context();
    azimuth = c.azimuth_before;
    elevation = c.elevation_before;
    cube_slide = sphere_bounce = pyr_spin = true;
    const GLint start[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    std::copy(start, start + 8, lightOn);
    glfwSetWindowShouldClose(window, GLFW_FALSE);

    for (const Event& e : c.events)
        key_callback(window, e.key, 0, e.action, e.mods);

    EXPECT_EQ(azimuth, c.azimuth_after);
    EXPECT_EQ(elevation, c.elevation_after);
    EXPECT_EQ(cube_slide, c.slide);
    EXPECT_EQ(sphere_bounce, c.bounce);
    EXPECT_EQ(pyr_spin, c.spin);
    EXPECT_EQ(std::vector<GLint>(lightOn, lightOn + 8), c.lights);
    EXPECT_EQ(eye, compute_eye());
    EXPECT_FALSE(glfwWindowShouldClose(window));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Keys, EscapeClosesOnPressRepeatAndRelease)
{
    GLFWwindow* window = window_without_context();
    for (int action : {GLFW_PRESS, GLFW_REPEAT, GLFW_RELEASE}) {
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        key_callback(window, GLFW_KEY_ESCAPE, 0, action, 0);
        EXPECT_TRUE(glfwWindowShouldClose(window)) << "action " << action;
    }
}

TEST(Keys, EveryEventRecomputesTheEye)
{
    azimuth = 90.0f;
    elevation = 90.0f;
    eye = vec3(100.0f);
    key_callback(window_without_context(), GLFW_KEY_Z, 0, GLFW_RELEASE, 0);
    EXPECT_EQ(eye, compute_eye());
}

}  // namespace
