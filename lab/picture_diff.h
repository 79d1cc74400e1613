// Two pictures of the scene compared pixel by pixel: how many pixels differ beyond a
// tolerance, where most of them lie (read from a picture of region labels,
// region_labels.h), the line that says so, and a heat map of the differences. No GL:
// the pictures are bytes as the GL reads them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB picture, bottom row first (as glReadPixels gives it).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

// Two pixels match when no channel differs by more than this many 255ths.
constexpr int kMatchTolerance = 3;

// How one picture differs from another. The counts are of 64 bits: view_passes
// multiplies them by 10,000, beyond a 32-bit long (Windows') for a whole picture.
struct PictureDifference {
    std::int64_t differing = 0;  // pixels with a channel beyond the tolerance
    std::int64_t pixels = 0;     // pixels compared
    std::string where;           // where most of the differing pixels lie ("the spot lights' edges"), or empty
};

// Compares `learner` with `reference`, pixel by pixel; `labels` (the region labels of
// the same view, the same size) says where the differing ones lie. Pictures of
// different sizes differ everywhere.
PictureDifference compare_pictures(const Picture& learner, const Picture& reference, const Picture& labels,
                                   int tolerance = kMatchTolerance);

// The differing pixels as a percentage of all.
double differing_percent(const PictureDifference& difference);

// A view passes when at most one pixel in 10,000 differs: a triangle's edge that runs
// through a pixel's centre may fall either side of it when a shader multiplies the
// same matrices in another order, and a real difference covers far more.
bool view_passes(const PictureDifference& difference);

// "view 4 of 6 differs on 2.1 % of its pixels (the spot lights' edges)", or
// "view 4 of 6 passed". `view` counts from 1.
std::string describe_view(int view, int views, const PictureDifference& difference);

// Where the two pictures differ: each matching pixel the learner's in a dim grey, each
// differing one from yellow (just beyond the tolerance) to red (off by a quarter of
// the range or more).
Picture heat_map(const Picture& learner, const Picture& reference, int tolerance = kMatchTolerance);
