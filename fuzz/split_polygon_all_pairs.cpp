// Sections: the polygon's plane; crossing edges; ear clipping.
//
// Written to be read beside tools/split_polygon.cpp, whose notes give each choice: the
// plane and the order its axes are taken in, ears clipped from the second corner on,
// corners at an ear's own places not counted as inside it, corners on a line laid flat
// clipped with whatever fold they make in space. What differs is how far each search
// looks: here at everything, in time in the square of the corners.
#include "split_polygon_all_pairs.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

struct Point {
    double x, y;
};

// ---- The polygon's plane ----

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
    int u = (drop + 1) % 3, v = (drop + 2) % 3;
    if (normal[drop] < 0.0)
        std::swap(u, v);
    std::vector<Point> flat;
    for (const glm::dvec3& c : corners)
        flat.push_back({c[u], c[v]});
    return flat;
}

double turn(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// ---- Crossing edges ----

bool opposite(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

bool cross(Point a, Point b, Point c, Point d)
{
    return opposite(turn(a, b, c), turn(a, b, d)) && opposite(turn(c, d, a), turn(c, d, b));
}

// True when the edges' bounding boxes share no point.
bool apart(Point a, Point b, Point c, Point d)
{
    return std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
           std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y);
}

bool crosses_itself(const std::vector<Point>& p)
{
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            const Point a = p[i], b = p[i + 1], c = p[j], d = p[(j + 1) % n];
            if ((i > 0 || j < n - 1) && !apart(a, b, c, d) && cross(a, b, c, d))
                return true;
        }
    }
    return false;
}

// ---- Ear clipping ----

struct Ring {
    std::vector<int> prev, next;
    int size;
};

bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

bool inside_or_on(Point p, Point a, Point b, Point c)
{
    return turn(a, b, p) >= 0.0 && turn(b, c, p) >= 0.0 && turn(c, a, p) >= 0.0;
}

bool is_ear(const std::vector<Point>& p, const Ring& ring, int tip)
{
    const int before = ring.prev[tip], after = ring.next[tip];
    const Point a = p[before], b = p[tip], c = p[after];
    for (int k = ring.next[after]; k != before; k = ring.next[k])
        if (!same(p[k], a) && !same(p[k], b) && !same(p[k], c) && inside_or_on(p[k], a, b, c))
            return false;
    return true;
}

bool has_area(const std::vector<glm::dvec3>& c, int a, int b, int d)
{
    const glm::dvec3 u = c[a] - c[b], v = c[d] - c[b];
    return glm::length(glm::cross(u, v)) > 1e-6 * glm::length(u) * glm::length(v);
}

bool clip_ears(const std::vector<glm::dvec3>& corners, const std::vector<Point>& p, std::vector<int>& triangles)
{
    const int n = static_cast<int>(p.size());
    Ring ring{std::vector<int>(n), std::vector<int>(n), n};
    for (int i = 0; i < n; ++i) {
        ring.prev[i] = (i + n - 1) % n;
        ring.next[i] = (i + 1) % n;
    }
    int tip = 1, misses = 0;
    while (ring.size > 2) {
        const int before = ring.prev[tip], after = ring.next[tip];
        const double t = turn(p[before], p[tip], p[after]);
        const bool flat = t == 0.0;
        if (flat || (t > 0.0 && (ring.size == 3 || is_ear(p, ring, tip)))) {
            if (!flat || has_area(corners, before, tip, after))
                triangles.insert(triangles.end(), {before, tip, after});
            ring.next[before] = after;
            ring.prev[after] = before;
            --ring.size;
            misses = 0;
        } else if (++misses == ring.size) {
            return false;
        }
        tip = after;
    }
    return true;
}

}  // namespace

Split split_polygon_all_pairs(const std::vector<glm::dvec3>& corners, std::vector<int>& triangles)
{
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
