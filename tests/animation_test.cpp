// The three animations stepped by chosen frame times: the bounces at their bounds,
// the spin's wrap and the switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene.h"

namespace {

struct Step {
    double dt;
    bool slide = true, bounce = true, spin = true;  // the switches during this step
};

// A step with all three animations switched off.
Step frozen(double dt) { return {dt, false, false, false}; }

// Where the steps leave the three animations; the directions stay +1 unless a row
// says otherwise.
struct AnimationCase {
    const char* name;
    std::vector<Step> steps;
    float cube_z, sphere_y, spin_angle;
    float cube_direction = 1, sphere_direction = 1;
};

void reset_animation_state()
{
    cube_pos = vec3(-6.0f, 0.5f, 0.0f);
    sphere_pos = vec3(0.0f, 1.0f, -0.5f);
    cube_dir = sphere_dir = 1.0f;
    pyr_ang = 0.0f;
}

const AnimationCase kCases[] = {
    {"zero_dt_changes_nothing", {{0.0}}, 0.0f, 1.0f, 0.0f},
    {"first_step_moves_cube_forward_and_sphere_up", {{0.1}}, 0.3f, 1.3f, 36.0f},
    {"cube_landing_exactly_on_bound_keeps_direction", {{1.0 / 6}}, 0.5f, 1.5f, 60.0f},
    {"cube_turns_after_one_sixth_second", {{1.0 / 6}, {0.1}}, 0.5f, 1.8f, 96.0f, -1},
    {"cube_moves_back_after_turning", {{1.0 / 6}, {0.1}, {0.1}}, 0.2f, 2.1f, 132.0f, -1},
    {"sphere_landing_exactly_on_top_keeps_direction", {{0.5}}, 0.5f, 2.5f, 180.0f, -1},
    {"sphere_turns_after_half_second", {{0.5}, {0.1}}, 0.2f, 2.5f, 216.0f, -1, -1},
    {"long_frame_stops_on_bounds_and_reverses", {{2.0}}, 0.5f, 2.5f, 360.0f, -1, -1},
    {"step_after_long_frame_moves_away_from_bounds", {{2.0}, {0.1}}, 0.2f, 2.2f, 36.0f, -1, -1},
    {"two_long_frames_reach_the_lower_bounds", {{2.0}, {2.0}}, -1.5f, 1.0f, 720.0f},
    {"spin_past_720_subtracts_360_once", {{2.5}}, 0.5f, 2.5f, 540.0f, -1, -1},
    {"spin_above_360_keeps_subtracting_per_step", {{2.5}, {0.1}}, 0.2f, 2.2f, 216.0f, -1, -1},
    {"spin_of_exactly_360_is_left_alone", {{1.0}}, 0.5f, 2.5f, 360.0f, -1, -1},
    {"switched_off_objects_freeze", {frozen(0.1), frozen(5.0)}, 0.0f, 1.0f, 0.0f},
    {"switching_on_again_resumes_from_frozen_state", {{0.1}, frozen(5.0), {0.1}}, 0.5f, 1.6f, 72.0f, -1},
};

class AnimationTest : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(AnimationTest, Steps)
{
    const AnimationCase& c = GetParam();
    reset_animation_state();
    for (const Step& step : c.steps) {
        cube_slide = step.slide;
        sphere_bounce = step.bounce;
        pyr_spin = step.spin;
        advance_animations(step.dt);
    }
    EXPECT_FLOAT_EQ(cube_pos.z, c.cube_z);
    EXPECT_EQ(cube_dir, c.cube_direction);
    EXPECT_FLOAT_EQ(sphere_pos.y, c.sphere_y);
    EXPECT_EQ(sphere_dir, c.sphere_direction);
    EXPECT_FLOAT_EQ(pyr_ang, c.spin_angle);
    // Only the animated coordinates ever move.
    EXPECT_EQ(cube_pos.x, -6.0f);
    EXPECT_EQ(cube_pos.y, 0.5f);
    EXPECT_EQ(sphere_pos.x, 0.0f);
    EXPECT_EQ(sphere_pos.z, -0.5f);
    EXPECT_EQ(pyr_pos, vec3(6.0f, 1.0f, -0.5f));
    EXPECT_EQ(cube_angle, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Landing exactly on a bound is not a bounce; the bounds themselves are stored exactly.
TEST(Animation, ExactBoundsAreStoredExactly)
{
    reset_animation_state();
    cube_slide = sphere_bounce = pyr_spin = true;
    advance_animations(1.0 / 6);
    EXPECT_EQ(cube_pos.z, 0.5f);
    advance_animations(0.25);
    EXPECT_EQ(cube_pos.z, 0.5f);
    advance_animations(0.5);
    EXPECT_EQ(sphere_pos.y, 2.5f);
    EXPECT_EQ(cube_pos.z, -1.0f);
}

}  // namespace
