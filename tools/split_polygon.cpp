// Sections: the polygon's plane; crossing edges; ear clipping.
//
// Choices:
// - The polygon is laid flat by dropping the axis along which Newell's normal is
//   largest, so that polygons in an axis plane keep their exact coordinates (and exact
//   collinear corners), and the two axes kept are ordered so that it turns
//   counter-clockwise.
// - Ears are clipped one at a time: a corner that turns left and whose triangle holds
//   no other remaining corner. Corners at the same place as the triangle's own are not
//   counted as inside it: an outline around a hole reaches the hole along a bridge
//   edge, there and back, so both its ends appear twice.
// - Starting at the second corner and going on from the corner after each ear, a
//   convex polygon comes out as the fan from its first corner, as modelling tools
//   split it themselves.
// - A corner whose neighbours and itself lie on one line once laid flat is clipped
//   without looking further: it covers nothing there. In space its triangle may have
//   an area, where a polygon that is not quite flat folds, and then it is kept, so
//   that the triangles' area vectors add up to the polygon's (Newell's normal / 2).
// - An outline whose edges cross is refused before any clipping; one that only
//   touches itself where no ear can be found is refused when the search comes round
//   without one. Both searches take time in the square of the corners.
#include "split_polygon.h"

#include <cmath>
#include <utility>

// ---- The polygon's plane ----

glm::dvec3 polygon_normal(const std::vector<glm::dvec3>& c)
{
    glm::dvec3 n(0.0);
    for (size_t i = 0; i < c.size(); ++i) {
        const glm::dvec3& a = c[i];
        const glm::dvec3& b = c[(i + 1) % c.size()];
        n += glm::dvec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n;
}

namespace {

struct Point {
    double x, y;
};

// True when every corner lies on the line through the first and the one farthest
// from it. Corners not on one line with no area between them make an outline that
// crosses itself, its parts cancelling (a figure of eight).
bool on_one_line(const std::vector<glm::dvec3>& c)
{
    size_t far = 0;
    for (size_t i = 1; i < c.size(); ++i)
        if (glm::length(c[i] - c[0]) > glm::length(c[far] - c[0]))
            far = i;
    for (const glm::dvec3& p : c)
        if (glm::cross(p - c[0], c[far] - c[0]) != glm::dvec3(0.0))
            return false;
    return true;
}

std::vector<Point> lay_flat(const std::vector<glm::dvec3>& corners, glm::dvec3 normal)
{
    const glm::dvec3 size = glm::abs(normal);
    const int drop = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    // (u, v, drop) is a right-handed frame, so seen from +drop the order is kept.
    int u = (drop + 1) % 3, v = (drop + 2) % 3;
    if (normal[drop] < 0.0)
        std::swap(u, v);
    std::vector<Point> flat;
    flat.reserve(corners.size());
    for (const glm::dvec3& c : corners)
        flat.push_back({c[u], c[v]});
    return flat;
}

// Twice the signed area of o, a, b: positive when they turn counter-clockwise.
double turn(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// ---- Crossing edges ----

bool opposite(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

// True when the edges ab and cd cross at a point inside both. Edges that meet at an end
// or lie along each other (a bridge edge and its way back) do not cross.
bool cross(Point a, Point b, Point c, Point d)
{
    return opposite(turn(a, b, c), turn(a, b, d)) && opposite(turn(c, d, a), turn(c, d, b));
}

bool crosses_itself(const std::vector<Point>& p)
{
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j)
            if ((i > 0 || j < n - 1) && cross(p[i], p[i + 1], p[j], p[(j + 1) % n]))
                return true;
    return false;
}

// ---- Ear clipping ----

// The corners still to clip, as a ring.
struct Ring {
    std::vector<int> prev, next;
    int size;
};

Ring whole_ring(int n)
{
    Ring ring{std::vector<int>(n), std::vector<int>(n), n};
    for (int i = 0; i < n; ++i) {
        ring.prev[i] = (i + n - 1) % n;
        ring.next[i] = (i + 1) % n;
    }
    return ring;
}

void unlink(Ring& ring, int i)
{
    ring.next[ring.prev[i]] = ring.next[i];
    ring.prev[ring.next[i]] = ring.prev[i];
    --ring.size;
}

bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

bool inside_or_on(Point p, Point a, Point b, Point c)
{
    return turn(a, b, p) >= 0.0 && turn(b, c, p) >= 0.0 && turn(c, a, p) >= 0.0;
}

// True when the triangle of `tip` and its neighbours, which turns left, holds no other
// remaining corner.
bool is_ear(const std::vector<Point>& p, const Ring& ring, int tip)
{
    const int before = ring.prev[tip], after = ring.next[tip];
    const Point a = p[before], b = p[tip], c = p[after];
    for (int k = ring.next[after]; k != before; k = ring.next[k])
        if (!same(p[k], a) && !same(p[k], b) && !same(p[k], c) && inside_or_on(p[k], a, b, c))
            return false;
    return true;
}

// True when the corners' triangle has an area in space: its sides at b part by more
// than a float's rounding (a sine of 1e-6). One that lies on a line once laid flat may
// have one: a polygon that is not quite flat folds there.
bool has_area(const std::vector<glm::dvec3>& c, int a, int b, int d)
{
    const glm::dvec3 u = c[a] - c[b], v = c[d] - c[b];
    return glm::length(glm::cross(u, v)) > 1e-6 * glm::length(u) * glm::length(v);
}

// Clips ears until none are left; false when a whole round finds none.
bool clip_ears(const std::vector<glm::dvec3>& corners, const std::vector<Point>& p, std::vector<int>& triangles)
{
    Ring ring = whole_ring(static_cast<int>(p.size()));
    int tip = 1, misses = 0;
    while (ring.size > 2) {
        const int before = ring.prev[tip], after = ring.next[tip];
        const double t = turn(p[before], p[tip], p[after]);
        // A corner on a straight line laid flat (or a spike of no width) covers nothing
        // there, and is clipped with the fold it may make in space.
        const bool flat = t == 0.0;
        if (flat || (t > 0.0 && (ring.size == 3 || is_ear(p, ring, tip)))) {
            if (!flat || has_area(corners, before, tip, after))
                triangles.insert(triangles.end(), {before, tip, after});
            unlink(ring, tip);
            misses = 0;
        } else if (++misses == ring.size) {
            return false;
        }
        tip = after;
    }
    return true;
}

// A triangle is kept as it is unless it has no area: two of its corners at one position,
// or all three on a line. The cross product of float corners is exact in double (for
// coordinates within a factor of 2^29 of each other), so only a triangle exactly on a
// line is refused.
Split split_triangle(const std::vector<glm::dvec3>& c, std::vector<int>& triangles)
{
    if (glm::cross(c[1] - c[0], c[2] - c[0]) == glm::dvec3(0.0))
        return Split::NoArea;
    triangles.insert(triangles.end(), {0, 1, 2});
    return Split::Done;
}

}  // namespace

Split split_polygon(const std::vector<glm::dvec3>& corners, std::vector<int>& triangles)
{
    if (corners.size() == 3)
        return split_triangle(corners, triangles);
    const glm::dvec3 normal = polygon_normal(corners);
    if (normal == glm::dvec3(0.0))
        return on_one_line(corners) ? Split::NoArea : Split::CrossesItself;
    const std::vector<Point> flat = lay_flat(corners, normal);
    if (crosses_itself(flat))
        return Split::CrossesItself;
    const size_t first = triangles.size();
    if (!clip_ears(corners, flat, triangles)) {
        triangles.resize(first);
        return Split::CrossesItself;
    }
    return triangles.size() > first ? Split::Done : Split::NoArea;
}
