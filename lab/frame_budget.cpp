#include "frame_budget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Choices of the trial:
// - A new program's shares are about 1/150, 1/10 and all of the window's pixels, the
//   first two as 8 x 8 patches spread evenly across the window: the patches see the
//   scene's own mix of objects and background, and they fall in different tiles of a
//   tiling renderer (llvmpipe's are 64 pixels square), so that they are drawn in
//   parallel as the window's frame is. Measured with a light loop that never ends,
//   whose frame of the window took 8 to 10 s: one small target of 1/64 of the pixels,
//   scaled up, said more than 2 min (two of llvmpipe's fifteen threads drew it), one
//   patch of 1/64 at the centre 80 s, 4 x 4 patches 21 s, 8 x 8 patches 11 s.
// - The draw's time grows with its pixels, plus a share that does not (the draw calls,
//   and the vertices of the whole scene for every patch, for any program: 40 ms of
//   64 patches in the sanitizer build, where llvmpipe draws on one thread). A share
//   within the budget with all of its time scaled up is accepted at once. Otherwise
//   the time of the lab's plainest program for the same patches, its baseline (the
//   least measured, kept for the window's size), is taken off before scaling: well
//   within the budget is accepted, far over it (four times, at least 50 ms left of
//   the draw and, below the last share, the draw four times the baseline) is
//   refused, and in between the next share, where the fixed part weighs less,
//   decides; the window's own size is held to the budget itself. The last condition
//   is for a machine under load: in the sanitizer build with every test running, a
//   shader as quick as the plainest program once drew its 64 patches in 98 ms twice,
//   the plainest program 44 ms between them (a frame of 8.2 s by the other two); a
//   light loop that never ends draws them in 9 to 24 times the plainest program's
//   time there, 11 times in the plain build.
// - New values for a program that drew within the budget go no further than the
//   second share, and are refused only far over the budget there (a second or more a
//   frame): a drag in the panel tries every frame's values, and the second share,
//   where the fixed part weighs a tenth as much, settles all but a loop they made long.
// - A refusal before the window's size rests on a fresh baseline and a second draw
//   beside it (the faster of the two), so that a moment's stall, or a load the
//   machine took on since the baseline was kept, refuses nothing.
// - llvmpipe caps every loop, so a loop that never ends takes long, not for ever, and
//   its figure is measured; a GPU that does not cap loops may never finish the draw,
//   which then counts as unfinished after kTrialWaitSeconds, and its driver may reset
//   the context. Nothing the lab does can stop a draw once it is sent.
namespace {

// A new program's shares: 8 x 8 patches of 1/150 of the pixels, then of 1/10, then
// the whole window. New values': 4 x 4 patches of 1/100, then of 1/9 (fewer draws of
// the scene, a cheaper trial, its figure about twice the frame's).
struct Shares {
    int across;  // patches each way at the shares below the whole
    int levels;
    int divisors[3];  // a share's: about the window's sides over this, in all its patches
};
constexpr Shares kProgramShares = {8, 3, {8, 3, 1}}, kValuesShares = {4, 2, {10, 3, 0}};
constexpr int kWarmUpDivisor = 64;   // the first draw's one patch: the window's sides over this
constexpr double kFarOver = 4.0;     // times the budget that refuses before the window's size
constexpr double kWellWithin = 0.5;  // of the budget, that accepts by the share less its baseline
constexpr double kLeastRefused =
    0.05;  // seconds, less the baseline, a draw refused before the window's size took at least
constexpr double kTimesTheBaseline = 4.0;  // that a draw refused before the last share took at least

// A patch's side: the window's over `divisor`, in whole blocks of kBlock pixels.
int side(int window, int divisor) { return std::max(kBlock, window / divisor / kBlock * kBlock); }

// The patches of a share of about 1 / divisor^2 of the window's pixels.
TrialShape shape_of(int divisor, int across, int window_width, int window_height)
{
    const TrialShape patches = {across, side(window_width, divisor * across), side(window_height, divisor * across)};
    if (divisor == 1 || across * patches.width >= window_width || across * patches.height >= window_height)
        return {1, window_width, window_height};  // a small window is drawn whole
    return patches;
}

double share_of(const TrialDraw& d, int window_width, int window_height)
{
    const TrialShape& s = d.shape;
    return static_cast<double>(s.across) * s.across * s.width * s.height /
           (static_cast<double>(window_width) * window_height);
}

bool same_shape(const TrialShape& a, const TrialShape& b)
{
    return a.across == b.across && a.width == b.width && a.height == b.height;
}

TrialVerdict decided(TrialVerdict v, const TrialDraw& decisive, double baseline, bool too_slow)
{
    v.decisive = decisive;
    v.baseline = decisive.finished ? baseline : 0.0;
    v.too_slow = too_slow;
    v.frame_seconds =
        std::max(0.0, decisive.seconds - v.baseline) / share_of(decisive, v.window_width, v.window_height);
    return v;
}

// The plainest program's time for `shape`, kept: the least measured, as a moment's
// stall only ever adds to it.
TrialDraw* kept_baseline(TrialBaselines& baselines, const TrialShape& shape)
{
    for (TrialDraw& b : baselines.known)
        if (same_shape(b.shape, shape))
            return &b;
    return nullptr;
}

double measure_baseline(const TrialDrawer& draw, TrialBaselines& baselines, const TrialShape& shape)
{
    const TrialDraw b = draw(shape, true);
    TrialDraw* kept = kept_baseline(baselines, shape);
    if (!b.finished)
        return kept ? kept->seconds : 0.0;
    if (!kept)
        baselines.known.push_back(b);
    else if (b.seconds < kept->seconds)
        *kept = b;
    return b.seconds;
}

}  // namespace

TrialVerdict run_trial(const TrialDrawer& draw, TrialBaselines& baselines, int window_width, int window_height,
                       TrialOf what)
{
    TrialVerdict v;
    v.tried = true;
    v.window_width = std::max(1, window_width);
    v.window_height = std::max(1, window_height);
    if (baselines.window_width != v.window_width || baselines.window_height != v.window_height)
        baselines = {v.window_width, v.window_height, {}};
    const auto timed = [&](const TrialShape& shape) {
        const TrialDraw d = draw(shape, false);
        v.draws.push_back(d);
        return d;
    };
    if (what == TrialOf::NewProgram) {
        const TrialDraw warm_up = timed(shape_of(kWarmUpDivisor, 1, v.window_width, v.window_height));
        if (!warm_up.finished)
            return decided(v, warm_up, 0.0, true);
    }
    // New values are held to the shares below the window's size alone, and refused far over the budget only.
    const Shares& shares = what == TrialOf::NewProgram ? kProgramShares : kValuesShares;
    const int levels = shares.levels;
    for (int k = 0; k < levels; ++k) {
        const TrialShape shape = shape_of(shares.divisors[k], shares.across, v.window_width, v.window_height);
        TrialDraw d = timed(shape);
        const double share = share_of(d, v.window_width, v.window_height);
        if (!d.finished)
            return decided(v, d, 0.0, true);
        if (d.seconds / share <= kFrameBudgetSeconds)
            return decided(v, d, 0.0, false);  // within the budget with all of it scaled up
        if (what == TrialOf::NewProgram && (k + 1 == levels || share >= 1.0)) {
            const TrialDraw again = timed(shape);
            if (again.finished && again.seconds < d.seconds)
                d = again;
            return decided(v, d, 0.0, d.seconds > kFrameBudgetSeconds);
        }
        const TrialDraw* kept = kept_baseline(baselines, shape);
        double baseline = kept ? kept->seconds : measure_baseline(draw, baselines, shape);
        if ((d.seconds - baseline) / share <= kWellWithin * kFrameBudgetSeconds)
            return decided(v, d, baseline, false);
        const bool last = k + 1 == levels;
        const double limit = std::max(kFarOver * kFrameBudgetSeconds, kLeastRefused / share);
        const auto far_over = [&](double base) {
            return (d.seconds - base) / share > limit && (last || d.seconds >= kTimesTheBaseline * base);
        };
        if (!far_over(baseline)) {
            if (last)
                return decided(v, d, baseline, false);  // new values, not far over
            continue;
        }
        // Far over: a baseline of now and a second draw beside it, so that a load the
        // machine took on since the baseline kept refuses nothing.
        baseline = measure_baseline(draw, baselines, shape);
        const TrialDraw again = timed(shape);
        if (again.finished && again.seconds < d.seconds)
            d = again;
        if (far_over(baseline) || last)
            return decided(v, d, baseline, far_over(baseline));
    }
    return v;  // not reached: the window's own size is held to the budget itself
}

std::string duration_text(double seconds)
{
    char text[32];
    if (seconds >= 120.0)
        std::snprintf(text, sizeof text, "%.0f min", seconds / 60.0);
    else if (seconds >= 10.0)
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    else if (seconds >= 1.0)
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    else if (seconds >= 0.01)
        std::snprintf(text, sizeof text, "%.0f ms", seconds * 1000.0);
    else
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000.0);
    return text;
}

namespace {

std::string frame_estimate(const TrialVerdict& v)
{
    return (v.decisive.finished ? "about " : "more than ") + duration_text(v.frame_seconds);
}

}  // namespace

std::string slow_frame(const TrialVerdict& v)
{
    const bool far_over = !v.decisive.finished || v.frame_seconds >= 10.0 * kFrameBudgetSeconds;
    return "would take " + frame_estimate(v) + " a frame" + (far_over ? " (a loop that never ends?)" : "");
}

std::string trial_measure(const TrialVerdict& v)
{
    const TrialDraw& d = v.decisive;
    const int same = static_cast<int>(std::count_if(
        v.draws.begin(), v.draws.end(), [&d](const TrialDraw& other) { return same_shape(other.shape, d.shape); }));
    const double share = share_of(d, v.window_width, v.window_height);
    const std::string patch = std::to_string(d.shape.width) + " x " + std::to_string(d.shape.height);
    const int patches = d.shape.across * d.shape.across;
    const std::string where = patches == 1 ? "one patch of " + patch + " at its centre"
                                           : std::to_string(patches) + " patches of " + patch + " across it";
    const std::string what =
        share >= 1.0 ? "the whole window"
                     : "1/" + std::to_string(std::lround(1.0 / share)) + " of the window's pixels (" + where + ")";
    const std::string baseline =
        v.baseline > 0.0 ? ", " + duration_text(v.baseline) + " of it what the lab's plainest program takes there" : "";
    const std::string measured =
        d.finished ? "took " + duration_text(d.seconds) + (same > 1 ? " (the faster of two)" : "") + baseline
                   : "did not finish within " + duration_text(d.seconds);
    return "a trial draw of " + what + " " + measured + ", so a frame of " + std::to_string(v.window_width) + " x " +
           std::to_string(v.window_height) + " would take " + frame_estimate(v) + ", over the budget of " +
           duration_text(kFrameBudgetSeconds);
}
