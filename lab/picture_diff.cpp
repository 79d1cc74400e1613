// Sections: comparing; naming where the differences lie; the wording; the heat map.
//
// Choices:
// - A light's region (a spot light's edge, the highlights, a spot light's cone, the
//   sides turned away from a light) is named when it holds at least 6/10 of the
//   differing pixels and at least twice the share it would hold were they spread
//   evenly over the objects they lie on: a difference all over the cube, which stands
//   in the red spot light's cone, is the cube's, not the cone's. Of two such regions
//   the one that holds more is named, the list's order breaking a tie.
// - Otherwise the objects: one that holds 6/10 of the differing pixels, else those
//   that hold at least 2/10 each.
// - The regions are the front-most surface's at each pixel: behind the see-through
//   octahedron, what lies in the regions of the surfaces behind it counts as its own.
#include "picture_diff.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "region_labels.h"

namespace {

constexpr int kObjectLabels = 5;  // the background, then the four materials
constexpr int kRegions = 4;

// ---- naming where the differences lie ----

struct RegionName {
    RegionBit bit;
    const char* name;
};
const RegionName region_names[kRegions] = {
    {SpotEdge, "the spot lights' edges"},
    {Highlight, "the highlights"},
    {SpotCone, "inside the spot lights' cones"},
    {TurnedAway, "the sides turned away from a light"},
};
const char* const object_names[kObjectLabels] = {"the background", "the wooden base", "the red cube",
                                                 "the white sphere", "the acrylic octahedron"};

// Pixels counted by object label and by region, all of them and the differing ones.
struct Tally {
    std::int64_t on_object[kObjectLabels] = {};
    std::int64_t in_region[kObjectLabels][kRegions] = {};
    std::int64_t differing_on_object[kObjectLabels] = {};
    std::int64_t differing_in_region[kRegions] = {};
    std::int64_t differing = 0;

    // A label pixel of no object (the clear colour, whatever it is) is the
    // background's, in no region.
    void count(const std::uint8_t* label, bool differs)
    {
        const int object = label[0] >= 1 && label[0] < kObjectLabels ? label[0] : 0;
        on_object[object] += 1;
        differing_on_object[object] += differs ? 1 : 0;
        differing += differs ? 1 : 0;
        for (int r = 0; r < kRegions && object != 0; ++r) {
            const bool in = (label[1] & region_names[r].bit) != 0;
            in_region[object][r] += in ? 1 : 0;
            differing_in_region[r] += in && differs ? 1 : 0;
        }
    }

    double share(std::int64_t count) const { return static_cast<double>(count) / static_cast<double>(differing); }

    // The share of the differing pixels region `r` would hold if they lay anywhere on
    // the objects they lie on.
    double expected_in(int r) const
    {
        double expected = 0.0;
        for (int o = 1; o < kObjectLabels; ++o)
            if (on_object[o] > 0)
                expected += share(differing_on_object[o]) * static_cast<double>(in_region[o][r]) /
                            static_cast<double>(on_object[o]);
        return expected;
    }
};

constexpr double kDominant = 0.6;  // of the differing pixels
constexpr double kNotable = 0.2;

std::string objects_named(const Tally& tally)
{
    int order[kObjectLabels] = {0, 1, 2, 3, 4};
    std::stable_sort(order, order + kObjectLabels,
                     [&](int a, int b) { return tally.differing_on_object[a] > tally.differing_on_object[b]; });
    if (tally.share(tally.differing_on_object[order[0]]) >= kDominant)
        return object_names[order[0]];
    std::vector<std::string> names;
    for (int o : order)
        if (tally.share(tally.differing_on_object[o]) >= kNotable)
            names.push_back(object_names[o]);
    std::string text;
    for (size_t n = 0; n < names.size(); ++n)
        text += (n == 0 ? "" : n + 1 == names.size() ? " and " : ", ") + names[n];
    return text;
}

std::string where(const Tally& tally)
{
    if (tally.differing == 0)
        return "";
    int best = -1;
    for (int r = 0; r < kRegions; ++r) {
        const double share = tally.share(tally.differing_in_region[r]);
        if (share >= kDominant && tally.expected_in(r) <= share / 2.0 &&
            (best < 0 || share > tally.share(tally.differing_in_region[best])))
            best = r;
    }
    return best >= 0 ? region_names[best].name : objects_named(tally);
}

}  // namespace

// ---- comparing ----

PictureDifference compare_pictures(const Picture& learner, const Picture& reference, const Picture& labels,
                                   int tolerance)
{
    PictureDifference d;
    d.pixels = static_cast<std::int64_t>(reference.width) * reference.height;
    if (learner.width != reference.width || learner.height != reference.height) {
        d.differing = d.pixels;
        return d;
    }
    const bool labelled = labels.width == reference.width && labels.height == reference.height;
    Tally tally;
    for (size_t p = 0; p < reference.rgb.size(); p += 3) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c)
            differs = differs || std::abs(learner.rgb[p + c] - reference.rgb[p + c]) > tolerance;
        d.differing += differs ? 1 : 0;
        if (labelled)
            tally.count(&labels.rgb[p], differs);
    }
    if (labelled)
        d.where = where(tally);
    return d;
}

double differing_percent(const PictureDifference& d)
{
    return d.pixels == 0 ? 0.0 : 100.0 * static_cast<double>(d.differing) / static_cast<double>(d.pixels);
}

bool view_passes(const PictureDifference& d) { return d.differing * 10000 <= d.pixels; }

// ---- the wording ----

std::string describe_view(int view, int views, const PictureDifference& d)
{
    char line[160];
    if (view_passes(d)) {
        std::snprintf(line, sizeof line, "view %d of %d passed", view, views);
        return line;
    }
    // Small shares keep two significant digits, so that no failing view reads as 0.0 %.
    const double percent = differing_percent(d);
    std::snprintf(line, sizeof line,
                  percent >= 0.1 ? "view %d of %d differs on %.1f %% of its pixels"
                                 : "view %d of %d differs on %.2g %% of its pixels",
                  view, views, percent);
    return d.where.empty() ? std::string(line) : std::string(line) + " (" + d.where + ")";
}

// ---- the heat map ----

Picture heat_map(const Picture& learner, const Picture& reference, int tolerance)
{
    Picture heat = reference;
    if (learner.width != reference.width || learner.height != reference.height)
        return heat;
    for (size_t p = 0; p < reference.rgb.size(); p += 3) {
        int off = 0;
        for (size_t c = 0; c < 3; ++c)
            off = std::max(off, std::abs(learner.rgb[p + c] - reference.rgb[p + c]));
        if (off <= tolerance) {
            // Rec. 601 luma, dimmed so that every difference stands out against it.
            const int luma = (299 * learner.rgb[p] + 587 * learner.rgb[p + 1] + 114 * learner.rgb[p + 2]) / 1000;
            const auto grey = static_cast<std::uint8_t>(24 + luma * 2 / 5);
            heat.rgb[p] = heat.rgb[p + 1] = heat.rgb[p + 2] = grey;
            continue;
        }
        // 0 just beyond the tolerance, 1 at a quarter of the range and beyond.
        const double t = std::min(1.0, static_cast<double>(off - tolerance) / 60.0);
        heat.rgb[p] = 255;
        heat.rgb[p + 1] = static_cast<std::uint8_t>(230.0 * (1.0 - t));
        heat.rgb[p + 2] = 0;
    }
    return heat;
}
