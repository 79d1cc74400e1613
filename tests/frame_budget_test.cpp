// The trial that holds the learner's program to the frame budget (frame_budget.h),
// with made-up timings: a draw's time grows with its pixels, plus a share that does
// not; a stall of a loaded machine, a loop that llvmpipe caps and one a GPU never
// finishes. Which draws the trial makes, what it decides and what it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_budget.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// How the made-up program draws: `fixed` seconds for any draw, plus `frame` seconds
// for the window's pixels (in proportion for fewer); draw number `stalled` (0-based,
// -1: none) takes `stall` seconds more; draws of `endless_from` pixels or more never
// finish (0: all finish).
struct Program {
    double fixed, frame;
    int stalled;
    double stall;
    long endless_from;
};

struct Case {
    const char* name;
    Program program;
    bool new_program;
    bool too_slow;
    std::vector<std::string> draws;  // the sizes drawn, in order
    const char* decisive;
};

const Case kCases[] = {
    // A usual program: within the budget at the first size, after the untimed first draw.
    {"quick", {0.001, 0.02, -1, 0, 0}, true, false, {"1:8x4", "8:8x4"}, "8:8x4"},
    {"quick_values_trial_has_no_first_draw", {0.001, 0.02, -1, 0, 0}, false, false, {"8:8x4"}, "8:8x4"},
    // A loaded machine's fixed share, times 64, is over the budget: a larger draw settles it.
    {"loaded_machine", {0.006, 0.02, -1, 0, 0}, true, false, {"1:8x4", "8:8x4", "8:24x20"}, "8:24x20"},
    // A stall far over the budget at the first size, but not again: nothing refused.
    {"one_stall", {0.001, 0.02, 1, 0.06, 0}, true, false, {"1:8x4", "8:8x4", "8:8x4"}, "8:8x4"},
    // Just within the budget: settled at the second size.
    {"within_the_budget", {0.001, 0.2, -1, 0, 0}, true, false, {"1:8x4", "8:8x4", "8:24x20"}, "8:24x20"},
    // A little over: only the window's own size refuses it, twice over.
    {"a_little_over",
     {0.001, 0.3, -1, 0, 0},
     true,
     true,
     {"1:8x4", "8:8x4", "8:24x20", "1:640x480", "1:640x480"},
     "1:640x480"},
    // A loop that never ends, capped: refused at the first size, twice over.
    {"runaway", {0.001, 10.8, -1, 0, 0}, true, true, {"1:8x4", "8:8x4", "8:8x4"}, "8:8x4"},
    {"runaway_values_trial", {0.001, 10.8, -1, 0, 0}, false, true, {"8:8x4", "8:8x4"}, "8:8x4"},
    // Never finishes: refused at the first draw that does not, with no second.
    {"endless_first_draw", {0.001, 10.8, -1, 0, 1}, true, true, {"1:8x4"}, "1:8x4"},
    {"endless_from_the_first_size", {0.001, 10.8, -1, 0, 64 * 32}, true, true, {"1:8x4", "8:8x4"}, "8:8x4"},
};

class Trial : public ::testing::TestWithParam<Case> {};

TEST_P(Trial, DrawsWhatItNeedsAndDecides)
{
    const Case& c = GetParam();
    const Program& p = c.program;
    int drawn = 0;
    const TrialDrawer draw = [&](const TrialShape& shape) {
        const long pixels = static_cast<long>(shape.across) * shape.across * shape.width * shape.height;
        TrialDraw d{shape, p.fixed + p.frame * static_cast<double>(pixels) / (kWidth * kHeight), true};
        if (drawn++ == p.stalled)
            d.seconds += p.stall;
        if (p.endless_from > 0 && pixels >= p.endless_from) {
            d.finished = false;
            d.seconds = kTrialWaitSeconds;
        }
        return d;
    };
    const TrialVerdict v = run_trial(draw, kWidth, kHeight, c.new_program);
    EXPECT_TRUE(v.tried);
    EXPECT_EQ(v.too_slow, c.too_slow);
    const auto size = [](const TrialDraw& d) {
        return std::to_string(d.shape.across) + ":" + std::to_string(d.shape.width) + "x" +
               std::to_string(d.shape.height);
    };
    std::vector<std::string> draws;
    for (const TrialDraw& d : v.draws)
        draws.push_back(size(d));
    EXPECT_EQ(draws, c.draws);
    EXPECT_EQ(size(v.decisive), c.decisive);
    // The frame is the decisive draw scaled by its share of the window's pixels.
    const TrialShape& decisive = v.decisive.shape;
    EXPECT_DOUBLE_EQ(v.frame_seconds,
                     v.decisive.seconds * kWidth * kHeight /
                         (double(decisive.across) * decisive.across * decisive.width * decisive.height));
}

INSTANTIATE_TEST_SUITE_P(Budget, Trial, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TrialVerdict verdict_of(double seconds, TrialShape shape, bool finished, int draws_of_that_size)
{
    TrialVerdict v;
    v.tried = v.too_slow = true;
    v.window_width = kWidth;
    v.window_height = kHeight;
    v.decisive = {shape, seconds, finished};
    v.frame_seconds = seconds * kWidth * kHeight / (double(shape.across) * shape.across * shape.width * shape.height);
    v.draws.assign(static_cast<size_t>(draws_of_that_size), v.decisive);
    return v;
}

TEST(TrialWords, SayWhatWasMeasuredAndWhatFollows)
{
    const TrialVerdict runaway = verdict_of(0.071, {8, 8, 4}, true, 2);
    EXPECT_EQ(slow_frame(runaway), "would take about 11 s a frame (a loop that never ends?)");
    EXPECT_EQ(trial_measure(runaway),
              "a trial draw of 1/150 of the window's pixels (64 patches of 8 x 4 across it) took 71 ms (the faster "
              "of two), so a frame of 640 x 480 would take about 11 s, over the budget of 250 ms");

    const TrialVerdict over = verdict_of(0.3, {1, 640, 480}, true, 2);
    EXPECT_EQ(slow_frame(over), "would take about 300 ms a frame");
    EXPECT_EQ(trial_measure(over),
              "a trial draw of the whole window took 300 ms (the faster of two), so a frame of 640 x 480 would take "
              "about 300 ms, over the budget of 250 ms");

    const TrialVerdict endless = verdict_of(2.0, {1, 8, 4}, false, 1);
    EXPECT_EQ(slow_frame(endless), "would take more than 320 min a frame (a loop that never ends?)");
    EXPECT_EQ(trial_measure(endless),
              "a trial draw of 1/9600 of the window's pixels (one patch of 8 x 4 at its centre) did not finish "
              "within 2.0 s, so a frame of 640 x 480 would take more than 320 min, over the budget of 250 ms");
}

TEST(TrialWords, Durations)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.00042, "0.4 ms"}, {0.0094, "9.4 ms"}, {0.25, "250 ms"}, {1.0, "1.0 s"},
                 {9.94, "9.9 s"},     {10.8, "11 s"},     {119.0, "119 s"}, {4096.0, "68 min"}};
    for (const auto& c : cases)
        EXPECT_EQ(duration_text(c.seconds), c.text) << c.seconds;
}

}  // namespace
