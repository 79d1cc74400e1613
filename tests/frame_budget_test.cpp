// The trial that holds the learner's program to the frame budget (frame_budget.h),
// with made-up timings: a draw's time grows with its pixels, plus a share that does
// not; a stall of a loaded machine, a loop that llvmpipe caps and one a GPU never
// finishes. Which draws the trial makes, what it decides and what it says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "frame_budget.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// How the made-up program draws: `fixed` seconds for any draw, its own or the lab's
// plainest program's (the draw calls and the vertices), plus `frame` seconds for the
// window's pixels (in proportion for fewer) for its own; its draw number n (0-based)
// takes `stall` seconds more where bit n of `stalled` is set; its draws of
// `endless_from` pixels or more never finish (0: all finish).
struct Program {
    double fixed, frame;
    unsigned stalled;
    double stall;
    long endless_from;
};

struct Case {
    const char* name;
    Program program;
    double kept;  // a baseline kept from before for the first share's patches, seconds; 0: none
    TrialOf what;
    bool too_slow;
    std::vector<std::string> draws;  // the shapes drawn with the program, in order: "patches across:width x height"
    int plain_draws;                 // with the plainest program
    const char* decisive;
};

constexpr TrialOf P = TrialOf::NewProgram, V = TrialOf::NewValues;

const Case kCases[] = {
    // A usual program: within the budget at the first share, all of its time scaled up.
    {"quick", {0.001, 0.02, 0, 0, 0}, 0, P, false, {"1:8x4", "8:8x4"}, 0, "8:8x4"},
    {"quick_values_trial_has_no_first_draw", {0.001, 0.02, 0, 0, 0}, 0, V, false, {"4:16x12"}, 0, "4:16x12"},
    // A loaded machine's fixed share, times 150, is over the budget; less the plainest
    // program's, the rest is well within.
    {"loaded_machine", {0.006, 0.02, 0, 0, 0}, 0, P, false, {"1:8x4", "8:8x4"}, 1, "8:8x4"},
    {"a_kept_baseline", {0.006, 0.02, 0, 0, 0}, 0.006, P, false, {"1:8x4", "8:8x4"}, 0, "8:8x4"},
    // 120 ms of draw calls and vertices for the patches (three times the sanitizer build's, one thread).
    {"fixed_share_far_over", {0.12, 0.08, 0, 0, 0}, 0, P, false, {"1:8x4", "8:8x4"}, 1, "8:8x4"},
    // A stall far over the budget at the first share, but not again: nothing refused.
    {"one_stall", {0.001, 0.02, 1u << 1, 0.06, 0}, 0, P, false, {"1:8x4", "8:8x4", "8:8x4", "8:24x20"}, 2, "8:24x20"},
    // Its first share and the second draw of it stalled, not the plainest program's
    // between them (98 ms against 44, measured in the sanitizer build under load): not
    // many times the baseline, so the shares after it decide.
    {"a_stall_over_two_draws",
     {0.044, 0.02, 1u << 1 | 1u << 2, 0.054, 0},
     0,
     P,
     false,
     {"1:8x4", "8:8x4", "8:24x20", "1:640x480"},
     2,
     "1:640x480"},
    // A load the machine took on since the baseline was kept: a fresh one refuses nothing.
    {"load_rose_since_the_baseline",
     {0.06, 0.02, 0, 0, 0},
     0.001,
     P,
     false,
     {"1:8x4", "8:8x4", "8:8x4", "8:24x20"},
     2,
     "8:24x20"},
    // Just within the budget: settled at the second share.
    {"within_the_budget", {0.001, 0.2, 0, 0, 0}, 0, P, false, {"1:8x4", "8:8x4", "8:24x20"}, 1, "8:24x20"},
    // A little over: only the window's own size refuses it, twice over.
    {"a_little_over",
     {0.001, 0.3, 0, 0, 0},
     0,
     P,
     true,
     {"1:8x4", "8:8x4", "8:24x20", "1:640x480", "1:640x480"},
     2,
     "1:640x480"},
    // A loop that never ends, capped: refused at the first share, twice over.
    {"runaway", {0.001, 10.8, 0, 0, 0}, 0, P, true, {"1:8x4", "8:8x4", "8:8x4"}, 2, "8:8x4"},
    {"runaway_values_trial", {0.001, 10.8, 0, 0, 0}, 0, V, true, {"4:16x12", "4:16x12"}, 2, "4:16x12"},
    {"runaway_on_one_thread", {0.12, 120.0, 0, 0, 0}, 0, P, true, {"1:8x4", "8:8x4", "8:8x4"}, 2, "8:8x4"},
    // Never finishes: refused at the first draw that does not, with no second.
    {"endless_first_draw", {0.001, 10.8, 0, 0, 1}, 0, P, true, {"1:8x4"}, 0, "1:8x4"},
    {"endless_from_the_first_share", {0.001, 10.8, 0, 0, 64 * 32}, 0, P, true, {"1:8x4", "8:8x4"}, 0, "8:8x4"},
    // New values for a program that drew within the budget: refused far over it only.
    {"values_a_little_over_let_through", {0.001, 0.3, 0, 0, 0}, 0, V, false, {"4:16x12", "4:52x40"}, 2, "4:52x40"},
    {"values_seconds_over", {0.001, 3.0, 0, 0, 0}, 0, V, true, {"4:16x12", "4:52x40", "4:52x40"}, 3, "4:52x40"},
};

class Trial : public ::testing::TestWithParam<Case> {};

long pixels_of(const TrialShape& s) { return static_cast<long>(s.across) * s.across * s.width * s.height; }

TEST_P(Trial, DrawsWhatItNeedsAndDecides)
{
    const Case& c = GetParam();
    const Program& p = c.program;
    int drawn = 0, plain = 0;
    const TrialDrawer draw = [&](const TrialShape& shape, bool plainest) {
        TrialDraw d{shape, p.fixed, true};
        if (plainest) {
            ++plain;
            return d;
        }
        d.seconds += p.frame * static_cast<double>(pixels_of(shape)) / (kWidth * kHeight);
        if (drawn < 32 && (p.stalled >> drawn & 1u))
            d.seconds += p.stall;
        ++drawn;
        if (p.endless_from > 0 && pixels_of(shape) >= p.endless_from) {
            d.finished = false;
            d.seconds = kTrialWaitSeconds;
        }
        return d;
    };
    TrialBaselines baselines;
    if (c.kept > 0)
        baselines = {kWidth, kHeight, {{{8, 8, 4}, c.kept, true}}};
    const TrialVerdict v = run_trial(draw, baselines, kWidth, kHeight, c.what);
    EXPECT_TRUE(v.tried);
    EXPECT_EQ(v.too_slow, c.too_slow);
    const auto shape_text = [](const TrialShape& s) {
        return std::to_string(s.across) + ":" + std::to_string(s.width) + "x" + std::to_string(s.height);
    };
    std::vector<std::string> draws;
    for (const TrialDraw& d : v.draws)
        draws.push_back(shape_text(d.shape));
    EXPECT_EQ(draws, c.draws);
    EXPECT_EQ(plain, c.plain_draws);
    EXPECT_EQ(shape_text(v.decisive.shape), c.decisive);
    // The frame is the decisive draw, less the baseline taken off, scaled by its share
    // of the window's pixels; every baseline measured is kept, the least.
    EXPECT_DOUBLE_EQ(v.frame_seconds, std::max(0.0, v.decisive.seconds - v.baseline) * kWidth * kHeight /
                                          static_cast<double>(pixels_of(v.decisive.shape)));
    EXPECT_TRUE(v.baseline == 0.0 || v.baseline == p.fixed || v.baseline == c.kept) << v.baseline;
    for (const TrialDraw& b : baselines.known)
        EXPECT_LE(b.seconds, std::max(p.fixed, c.kept)) << shape_text(b.shape);
    EXPECT_EQ(baselines.known.empty(), plain == 0 && c.kept == 0);
}

INSTANTIATE_TEST_SUITE_P(Budget, Trial, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TrialVerdict verdict_of(double seconds, double baseline, TrialShape shape, bool finished, int draws_of_that_size)
{
    TrialVerdict v;
    v.tried = v.too_slow = true;
    v.window_width = kWidth;
    v.window_height = kHeight;
    v.decisive = {shape, seconds, finished};
    v.baseline = baseline;
    v.frame_seconds = (seconds - baseline) * kWidth * kHeight / static_cast<double>(pixels_of(shape));
    v.draws.assign(static_cast<size_t>(draws_of_that_size), v.decisive);
    return v;
}

TEST(TrialWords, SayWhatWasMeasuredAndWhatFollows)
{
    const TrialVerdict runaway = verdict_of(0.071, 0.012, {8, 8, 4}, true, 2);
    EXPECT_EQ(slow_frame(runaway), "would take about 8.8 s a frame (a loop that never ends?)");
    EXPECT_EQ(trial_measure(runaway),
              "a trial draw of 1/150 of the window's pixels (64 patches of 8 x 4 across it) took 71 ms (the faster "
              "of two), 12 ms of it what the lab's plainest program takes there, so a frame of 640 x 480 would take "
              "about 8.8 s, over the budget of 250 ms");

    const TrialVerdict over = verdict_of(0.3, 0.0, {1, 640, 480}, true, 2);
    EXPECT_EQ(slow_frame(over), "would take about 300 ms a frame");
    EXPECT_EQ(trial_measure(over),
              "a trial draw of the whole window took 300 ms (the faster of two), so a frame of 640 x 480 would take "
              "about 300 ms, over the budget of 250 ms");

    const TrialVerdict endless = verdict_of(2.0, 0.0, {1, 8, 4}, false, 1);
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
