// The budget a frame of the learner's program is held to, and the trial that holds a
// program to it before the program draws the window: the scene drawn offscreen as the
// window shows it, but only in patches spread evenly across it, timed, the figure
// scaled to the window by the patches' share of its pixels; growing shares, until one
// settles it. A runaway loop is refused after a draw of a small share, never after a
// frame of the window. No GL: trial_draw.cpp draws, this decides and words it, so
// that every case is tested with made-up timings.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A frame that would take longer than this at the window's size is refused.
constexpr double kFrameBudgetSeconds = 0.25;

// The longest the trial waits for one of its draws to finish: beyond it the draw
// counts as unfinished (a GPU that does not cap loops may never finish one).
constexpr double kTrialWaitSeconds = 2.0;

// The pixels a trial draws: in an across x across grid over the window, a patch of
// width x height pixels at the centre of each cell (across 1 and the window's size:
// all of it), its sides and its corner on whole blocks of kBlock pixels (a GPU shades
// blocks of 2 x 2 pixels, llvmpipe of 4 x 4: a patch cut across them pays for all).
constexpr int kBlock = 4;
struct TrialShape {
    int across = 1;
    int width = 0, height = 0;
};

// One timed draw of the scene, in the patches of `shape`.
struct TrialDraw {
    TrialShape shape;
    double seconds = 0.0;  // from its first call to its fence (to the end of the wait when unfinished)
    bool finished = true;  // the fence signalled within kTrialWaitSeconds
};

// Draws the scene in the patches of a shape and times it (trial_draw.cpp, or a test's
// fake): with the program on trial, or, `plainest`, with the lab's plainest program,
// whose time there is the share that any program pays (the draw calls, the vertices of
// the whole scene for each patch), to be taken off.
using TrialDrawer = std::function<TrialDraw(const TrialShape& shape, bool plainest)>;

// The plainest program's times, kept from trial to trial for one window size.
struct TrialBaselines {
    int window_width = 0, window_height = 0;
    std::vector<TrialDraw> known;
};

// What the trial found.
struct TrialVerdict {
    bool tried = false;     // a program was drawn and timed
    bool too_slow = false;  // its frame would be over the budget: it must not draw the window
    TrialDraw decisive;     // the draw the verdict rests on
    double baseline = 0.0;  // seconds of it taken off: the plainest program's for its patches (0 for the whole window)
    int window_width = 0, window_height = 0;
    double frame_seconds =
        0.0;  // the decisive draw, less the baseline, scaled to the window; a lower bound when unfinished
    std::vector<TrialDraw> draws;  // every draw of the program on trial, in order
};

// What is tried: a program new to the driver (drawn first once in one tiny patch,
// untimed but for finishing, so that the driver's compile of it for this state is not
// counted) and held to the budget; or new values for a program that drew within it,
// refused only far over the budget (a loop the values made long), so that an edit
// costs one or two small draws.
enum class TrialOf { NewProgram, NewValues };

// Runs the trial through `draw` for a window of window_width x window_height, with the
// plainest program's times kept in `baselines`.
TrialVerdict run_trial(const TrialDrawer& draw, TrialBaselines& baselines, int window_width, int window_height,
                       TrialOf what);

// "11 s", "340 ms", "0.4 ms": a duration as the lab prints it.
std::string duration_text(double seconds);

// What a too slow verdict says of the frame, for a headline: "would take about 11 s a
// frame (a loop that never ends?)", the hint where it is far over the budget.
std::string slow_frame(const TrialVerdict& verdict);
// What was measured and what follows: "a trial draw of 1/150 of the window's pixels
// (64 patches of 8 x 4 across it) took 71 ms (the faster of two), 12 ms of it what the
// lab's plainest program takes there, so a frame of 640 x 480 would take about 8.8 s,
// over the budget of 250 ms".
std::string trial_measure(const TrialVerdict& verdict);
