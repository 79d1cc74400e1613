// libFuzzer target: prepare_model's polygon splitting (ear clipping over trees of boxes)
// against the same splitting comparing every pair (split_polygon_all_pairs.cpp), on one
// polygon made from the input. The two must give the same answer and the same
// triangles, index for index; split_polygon must append only to what it is handed, and
// only when it splits. A triangle, which neither splits, must come back as it is unless
// its corners lie on one line.
//
// An input is a form byte, then corners. The form byte % kFormCount picks how a corner
// is read (the table below) and, for the forms on a grid, (byte / kFormCount) % 3 the
// grid's size: whole numbers from -3 to 3, -15 to 15 or -127 to 127, so that small grids
// give many corners on a line or at one place. prepare_model hands over floats, whose
// turns are worked out exactly but for the last rounding; corners in doubles (decimals,
// a tilted plane) are where that rounding tells, and where the splitting's margins
// matter. A corner with a coordinate that is not finite, or beyond a float's range, is
// passed over, as prepare_model refuses such a file. At most kMostCorners corners are
// read, so that comparing every pair stays quick.
#include <glm/glm.hpp>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "split_polygon.h"
#include "split_polygon_all_pairs.h"

namespace {

const size_t kMostCorners = 512;

template <typename Number>
Number from_bits(const uint8_t* bytes)
{
    Number value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The input's bytes, read as numbers one after another.
struct Bytes {
    const uint8_t* data;
    size_t size, at;
    int grid;  // the largest whole number a grid coordinate reaches

    bool left(size_t count) const { return size - at >= count; }
    double whole() { return static_cast<int8_t>(data[at++]) % (grid + 1); }
    template <typename Number>
    double raw()
    {
        at += sizeof(Number);
        return from_bits<Number>(data + at - sizeof(Number));
    }
};

struct Form {
    const char* name;
    size_t bytes;  // per corner
    glm::dvec3 (*corner)(Bytes& in);
};

glm::dvec3 as_floats(glm::dvec3 p) { return glm::dvec3(glm::vec3(p)); }

// The forms a corner is read in: polygons in each axis plane at whole numbers, at
// decimals (0.1 and 0.3 are neither floats nor doubles, so corners on a line may not be
// quite on it), in a tilted plane that floats and doubles hold only nearly, in space,
// and at any number at all.
const Form kForms[] = {
    {"grid in z = 0", 2,
     [](Bytes& in) {
         const double x = in.whole();
         return glm::dvec3(x, in.whole(), 0.0);
     }},
    {"grid in y = 0", 2,
     [](Bytes& in) {
         const double x = in.whole();
         return glm::dvec3(x, 0.0, in.whole());
     }},
    {"grid in x = 1", 2,
     [](Bytes& in) {
         const double y = in.whole();
         return glm::dvec3(1.0, y, in.whole());
     }},
    {"decimals in z = 0, as floats", 2,
     [](Bytes& in) {
         const double x = in.whole() * 0.1;
         return as_floats(glm::dvec3(x, in.whole() * 0.3, 0.0));
     }},
    {"decimals in z = 0, as doubles", 2,
     [](Bytes& in) {
         const double x = in.whole() * 0.1;
         return glm::dvec3(x, in.whole() * 0.3, 0.0);
     }},
    {"tilted plane, as floats", 2,
     [](Bytes& in) {
         const double along = in.whole();
         return as_floats(glm::dvec3(1.0 + 0.6 * along, 2.0 + 0.8 * along, 3.0 + in.whole()));
     }},
    {"tilted plane, as doubles", 2,
     [](Bytes& in) {
         const double along = in.whole();
         return glm::dvec3(1.0 + 0.6 * along, 2.0 + 0.8 * along, 3.0 + in.whole());
     }},
    {"grid in space", 3,
     [](Bytes& in) {
         const double x = in.whole(), y = in.whole();
         return glm::dvec3(x, y, in.whole());
     }},
    {"floats in z = 0", 8,
     [](Bytes& in) {
         const double x = in.raw<float>();
         return glm::dvec3(x, in.raw<float>(), 0.0);
     }},
    {"floats in space", 12,
     [](Bytes& in) {
         const double x = in.raw<float>(), y = in.raw<float>();
         return glm::dvec3(x, y, in.raw<float>());
     }},
    {"doubles in z = 0", 16,
     [](Bytes& in) {
         const double x = in.raw<double>();
         return glm::dvec3(x, in.raw<double>(), 0.0);
     }},
};
const size_t kFormCount = sizeof kForms / sizeof kForms[0];
const int kGrids[] = {3, 15, 127};

// True for a coordinate of a float's range: zero, or from the smallest float (a
// subnormal one) to the largest. Doubles smaller still would make turns that underflow.
bool in_range(double x)
{
    const double size = std::abs(x);
    return size == 0.0 || (size >= std::numeric_limits<float>::denorm_min() && size <= FLT_MAX);
}

const char* split_name(Split s)
{
    return s == Split::Done ? "done" : s == Split::NoArea ? "no area" : "crosses itself";
}

void print_split(const char* who, Split split, const std::vector<int>& triangles)
{
    std::fprintf(stderr, "%s: %s,", who, split_name(split));
    for (size_t k = 1; k < triangles.size(); ++k)  // after the mark
        std::fprintf(stderr, " %d", triangles[k]);
    std::fputc('\n', stderr);
}

// Says what the polygon was and what each gave, then stops with a crash for libFuzzer.
[[noreturn]] void disagree(const Form& form, const std::vector<glm::dvec3>& corners, Split split,
                           const std::vector<int>& triangles, Split reference, const std::vector<int>& expected)
{
    std::fprintf(stderr, "the splits disagree (%s, %zu corners):\n", form.name, corners.size());
    for (const glm::dvec3& c : corners)
        std::fprintf(stderr, "v %.17g %.17g %.17g\n", c.x, c.y, c.z);
    print_split("split_polygon", split, triangles);
    print_split("all pairs", reference, expected);
    __builtin_trap();
}

// What split_polygon must give: a triangle as it is unless its corners lie on one line,
// a larger polygon as comparing every pair splits it.
Split reference_split(const std::vector<glm::dvec3>& corners, std::vector<int>& triangles)
{
    if (corners.size() > 3)
        return split_polygon_all_pairs(corners, triangles);
    if (glm::cross(corners[1] - corners[0], corners[2] - corners[0]) == glm::dvec3(0.0))
        return Split::NoArea;
    triangles.insert(triangles.end(), {0, 1, 2});
    return Split::Done;
}

// Called now and then while a large polygon is split, as prepare_model's notice is.
void tick() {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Form& form = kForms[data[0] % kFormCount];
    Bytes in{data, size, 1, kGrids[data[0] / kFormCount % 3]};
    std::vector<glm::dvec3> corners;
    while (in.left(form.bytes) && corners.size() < kMostCorners) {
        const glm::dvec3 p = form.corner(in);
        if (in_range(p.x) && in_range(p.y) && in_range(p.z))
            corners.emplace_back(p);
    }
    if (corners.size() < 3)
        return 0;

    // A mark before the triangles: what split_polygon is handed stays as it is.
    const int kMark = -7;
    std::vector<int> triangles = {kMark}, expected = {kMark};
    const Split split = split_polygon(corners, triangles, tick);
    const Split reference = reference_split(corners, expected);
    if (split != reference || triangles != expected)
        disagree(form, corners, split, triangles, reference, expected);
    return 0;
}
