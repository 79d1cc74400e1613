// Sections: the polygon's plane; a tree of boxes; crossing edges; ear clipping.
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
//   without one.
// - Both searches look only at what may matter: the corners still to clip, and the
//   edges, are held in trees of boxes, and a look-up passes by a box that misses the
//   ear's (or the edge's) own, or lies wholly on the far side of one of its lines. A
//   polygon whose edges are short beside its size (a disc, a coastline, a spiral strip)
//   takes time near n log n, where comparing every pair took time in n squared. The
//   sides are judged with a margin a thousand times turn()'s rounding, the box of each
//   ear looked up is widened by a millionth of the polygon's size, and an ear with a
//   narrow angle (where rounding may count a corner far outside its box, beyond that
//   angle, as on it) is looked up with no box, only its sides passing corners by, so
//   that the answers are those of comparing every pair, but for one: edges whose boxes
//   lie apart are never compared, so never found to cross, where comparing every pair
//   let rounding make some of them cross (edges far apart on one line, as written in
//   decimals, such as 0.1 and 0.3, or a hair apart, where an exporter writes 0 as
//   1.2e-16). Where many long edges lie side by side (a gear of thousands of deep, thin
//   teeth) the boxes overlap and it still takes longer: `tick` is called every
//   kTickSteps corners or edges looked at, so that the caller can say so.
#include "split_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// ---- A tree of boxes ----

struct Box {
    double x0, y0, x1, y1;
};

bool overlap(const Box& a, const Box& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

Box around(const Box& a, const Box& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box widened(Box b, double by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

// How far an ear's box is widened for a polygon of that reach from the origin: a
// millionth of it, far beyond the rounding of turn() (a few parts in 1e16).
double slack_of(double reach) { return reach * 1e-6; }

Box box_of(Point a, Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Items' boxes in a balanced binary tree: node k holds the items order[first, last), its
// children 2k + 1 and 2k + 2 the two halves (split across the wider spread of their
// centres), down to nodes of kLeaf items or fewer. A node knows the box around its
// items and how many are still in, so that a look-up passes by a node whose box misses,
// or whose items are all out, at once.
const int kLeaf = 8;

struct BoxTree {
    std::vector<Box> items;
    std::vector<char> item_in;  // per item
    std::vector<int> order;     // the items, each node's a run of them
    std::vector<int> place;     // per item, where it is in order
    std::vector<Box> nodes;     // per node, the box around its items
    std::vector<int> in;        // per node, how many of its items are still in
};

double centre(const Box& b, int axis) { return axis == 0 ? b.x0 + b.x1 : b.y0 + b.y1; }

void build_node(BoxTree& t, size_t node, int first, int last)
{
    if (node >= t.nodes.size()) {
        t.nodes.resize(2 * node + 1);
        t.in.resize(2 * node + 1);
    }
    t.in[node] = last - first;
    if (last - first <= kLeaf) {
        Box box = t.items[t.order[first]];
        for (int i = first + 1; i < last; ++i)
            box = around(box, t.items[t.order[i]]);
        t.nodes[node] = box;
        return;
    }
    double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (int i = first; i < last; ++i) {
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], centre(t.items[t.order[i]], axis));
            high[axis] = std::max(high[axis], centre(t.items[t.order[i]], axis));
        }
    }
    const int axis = high[0] - low[0] >= high[1] - low[1] ? 0 : 1;
    const int mid = first + (last - first) / 2;
    std::nth_element(t.order.begin() + first, t.order.begin() + mid, t.order.begin() + last,
                     [&](int a, int b) { return centre(t.items[a], axis) < centre(t.items[b], axis); });
    build_node(t, 2 * node + 1, first, mid);
    build_node(t, 2 * node + 2, mid, last);
    t.nodes[node] = around(t.nodes[2 * node + 1], t.nodes[2 * node + 2]);
}

BoxTree box_tree(std::vector<Box> items)
{
    BoxTree t;
    const int n = static_cast<int>(items.size());
    t.items = std::move(items);
    t.item_in.assign(n, 1);
    t.order.resize(n);
    for (int i = 0; i < n; ++i)
        t.order[i] = i;
    build_node(t, 0, 0, n);
    t.place.resize(n);
    for (int i = 0; i < n; ++i)
        t.place[t.order[i]] = i;
    return t;
}

void take_out(BoxTree& t, int item)
{
    t.item_in[item] = 0;
    size_t node = 0;
    int first = 0, last = static_cast<int>(t.order.size());
    for (;;) {
        --t.in[node];
        if (last - first <= kLeaf)
            return;
        const int mid = first + (last - first) / 2;
        if (t.place[item] < mid) {
            node = 2 * node + 1;
            last = mid;
        } else {
            node = 2 * node + 2;
            first = mid;
        }
    }
}

// Calls visit(item) for each item still in whose box meets `box`, until visit returns
// true; true when one did. Nodes whose box is `beyond` what is looked for are passed by.
template <typename Beyond, typename Visit>
bool find_in(const BoxTree& t, const Box& box, Beyond beyond, Visit visit)
{
    struct Run {
        size_t node;
        int first, last;
    };
    Run stack[64];  // a tree of 2^31 items is 28 levels deep: one run waits per level
    int size = 0;
    stack[size++] = {0, 0, static_cast<int>(t.order.size())};
    while (size > 0) {
        const Run r = stack[--size];
        if (t.in[r.node] == 0 || !overlap(t.nodes[r.node], box) || beyond(t.nodes[r.node]))
            continue;
        if (r.last - r.first > kLeaf) {
            const int mid = r.first + (r.last - r.first) / 2;
            stack[size++] = {2 * r.node + 2, mid, r.last};
            stack[size++] = {2 * r.node + 1, r.first, mid};
            continue;
        }
        for (int i = r.first; i < r.last; ++i) {
            const int item = t.order[i];
            if (t.item_in[item] && overlap(t.items[item], box) && visit(item))
                return true;
        }
    }
    return false;
}

// The polygon's reach from the origin along either axis.
double reach_of(const std::vector<Point>& p)
{
    double reach = 0.0;
    for (const Point& q : p)
        reach = std::max({reach, std::abs(q.x), std::abs(q.y)});
    return reach;
}

// How turn(a, b, p) may be told for every point p of a box: -1 when it is below zero for
// all of them, 1 when above, 0 when it may be either. Decided at the box's corners, by a
// margin a thousand times the rounding of turn() for points within `reach` of the origin,
// so that for every point of the box the rounded turn() has that sign too.
int side_of(Point a, Point b, const Box& box, double reach)
{
    const double margin = 1e-12 * (std::abs(b.x - a.x) + std::abs(b.y - a.y)) * reach;
    const Point corners[4] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}};
    int below = 0, above = 0;
    for (const Point& c : corners) {
        const double t = turn(a, b, c);
        below += t < -margin;
        above += t > margin;
    }
    return below == 4 ? -1 : above == 4 ? 1 : 0;
}

// Calls tick, when there is one, once every kTickSteps steps: corners or edges looked at.
const int kTickSteps = 4096;

struct Ticker {
    void (*tick)();
    int steps = 0;
    void step()
    {
        if (tick && ++steps == kTickSteps) {
            steps = 0;
            tick();
        }
    }
};

// ---- Crossing edges ----

bool opposite(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

// True when the edges ab and cd cross at a point inside both. Edges that meet at an end
// or lie along each other (a bridge edge and its way back) do not cross.
bool cross(Point a, Point b, Point c, Point d)
{
    return opposite(turn(a, b, c), turn(a, b, d)) && opposite(turn(c, d, a), turn(c, d, b));
}

// True when two edges that do not follow each other cross: each edge is compared with
// the later ones whose boxes meet its own and straddle its line.
bool crosses_itself(const std::vector<Point>& p, double reach, Ticker& ticker)
{
    const int n = static_cast<int>(p.size());
    std::vector<Box> edges(n);
    for (int i = 0; i < n; ++i)
        edges[i] = box_of(p[i], p[(i + 1) % n]);
    const BoxTree tree = box_tree(edges);
    for (int i = 0; i < n; ++i) {
        ticker.step();
        const Point a = p[i], b = p[(i + 1) % n];
        const auto one_side = [&](const Box& box) { return side_of(a, b, box, reach) != 0; };
        const auto crosses_this = [&](int j) {
            ticker.step();
            return j > i + 1 && (i > 0 || j < n - 1) && cross(a, b, p[j], p[(j + 1) % n]);
        };
        if (find_in(tree, edges[i], one_side, crosses_this))
            return true;
    }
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

// True when the triangle has an angle so narrow (its sine below 1e-7) that the rounding
// of turn() may count a corner well outside its box, on the far side of that angle's
// corner, as on it: a sliver, its corners nearly on one line, has two such angles, a
// needle, whose two long sides nearly lie along each other, one. The smallest angle
// lies between the two longest sides.
bool narrow(Point a, Point b, Point c)
{
    double sides[3] = {std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - b.x, c.y - b.y),
                       std::hypot(a.x - c.x, a.y - c.y)};
    std::sort(sides, sides + 3);
    return std::abs(turn(a, b, c)) < 1e-7 * sides[1] * sides[2];
}

// True when the triangle of `tip` and its neighbours, which turns left, holds no other
// remaining corner: `corners` holds those still to clip.
bool is_ear(const std::vector<Point>& p, const Ring& ring, const BoxTree& corners, double reach, int tip,
            Ticker& ticker)
{
    const int before = ring.prev[tip], after = ring.next[tip];
    const Point a = p[before], b = p[tip], c = p[after];
    const auto outside = [&](const Box& box) {
        return side_of(a, b, box, reach) < 0 || side_of(b, c, box, reach) < 0 || side_of(c, a, box, reach) < 0;
    };
    const auto inside = [&](int k) {
        ticker.step();
        return k != before && k != tip && k != after && !same(p[k], a) && !same(p[k], b) && !same(p[k], c) &&
               inside_or_on(p[k], a, b, c);
    };
    // A narrow ear's look-up has no box: only its sides tell which corners rounding
    // cannot count as on it.
    const Box everywhere = {-INFINITY, -INFINITY, INFINITY, INFINITY};
    const Box box = narrow(a, b, c) ? everywhere : widened(around(box_of(a, b), box_of(b, c)), slack_of(reach));
    return !find_in(corners, box, outside, inside);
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
bool clip_ears(const std::vector<glm::dvec3>& corners, const std::vector<Point>& p, double reach,
               std::vector<int>& triangles, Ticker& ticker)
{
    Ring ring = whole_ring(static_cast<int>(p.size()));
    std::vector<Box> points(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        points[i] = box_of(p[i], p[i]);
    BoxTree left = box_tree(points);
    int tip = 1, misses = 0;
    while (ring.size > 2) {
        ticker.step();
        const int before = ring.prev[tip], after = ring.next[tip];
        const double t = turn(p[before], p[tip], p[after]);
        // A corner on a straight line laid flat (or a spike of no width) covers nothing
        // there, and is clipped with the fold it may make in space.
        const bool flat = t == 0.0;
        if (flat || (t > 0.0 && (ring.size == 3 || is_ear(p, ring, left, reach, tip, ticker)))) {
            if (!flat || has_area(corners, before, tip, after))
                triangles.insert(triangles.end(), {before, tip, after});
            unlink(ring, tip);
            take_out(left, tip);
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

Split split_polygon(const std::vector<glm::dvec3>& corners, std::vector<int>& triangles, void (*tick)())
{
    if (corners.size() == 3)
        return split_triangle(corners, triangles);
    const glm::dvec3 normal = polygon_normal(corners);
    if (normal == glm::dvec3(0.0))
        return on_one_line(corners) ? Split::NoArea : Split::CrossesItself;
    const std::vector<Point> flat = lay_flat(corners, normal);
    const double reach = reach_of(flat);
    Ticker ticker{tick};
    if (crosses_itself(flat, reach, ticker))
        return Split::CrossesItself;
    const size_t first = triangles.size();
    if (!clip_ears(corners, flat, reach, triangles, ticker)) {
        triangles.resize(first);
        return Split::CrossesItself;
    }
    return triangles.size() > first ? Split::Done : Split::NoArea;
}
