// prepare_model, run as a process: what the viewer's reader reads from its output is
// what tinyobjloader reads from its input, each polygon split into triangles covering
// exactly its area, the shipped models pass through unchanged, and bad input gets one
// clear line, status 1 and no output file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "obj_reader.h"
#include "obj_reading.h"
#include "temp_files.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// The file names in kFixtures are appended as they stand, so the trailing slash is needed. A
// missing file skips its case instead of failing it.
const char* const kAssimpModels = "/usr/share/assimp/models/OBJ/";

// A corner as tinyobjloader reads it, in the viewer's form: w = 1 added, the second
// texture coordinate negated, (0, 0) where the file gives none.
struct FileCorner {
    vec4 position;
    // Compared bit for bit, so an absent coordinate is held as (0, -0): negating the filler's
    // second 0 gives -0, not +0.
    vec2 uv;
    vec3 normal;
    // Kept beside the values because a filler cannot be told from a real (0, 0) afterwards. They
    // decide whether a normal is compared and feed the counts expected in the tool's report.
    bool has_uv, has_normal;
};
using Face = std::vector<FileCorner>;

// tinyobjloader's faces, whole (as polygons) or as its triangles.
std::vector<Face> tinyobj_faces(const std::string& path, bool triangulate)
{
    tinyobj::ObjReaderConfig config;
    config.vertex_color = false;
    config.triangulate = triangulate;
    tinyobj::ObjReader reader;
    std::vector<Face> faces;
    // A failed parse gives an empty list, which the caller sees as a wrong number of faces.
    if (!reader.ParseFromFile(path, config))
        return faces;
    const tinyobj::attrib_t& a = reader.GetAttrib();
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        // The faces of a shape lie end to end in its index list, so k is reset for each shape but
        // never between faces.
        size_t k = 0;
        for (const size_t n : shape.mesh.num_face_vertices) {  // an unsigned char before 2.0.0rc13
            Face& face = faces.emplace_back();
            // The end is fixed from k before the loop moves k, and k is then left at the next
            // face's first corner.
            for (const size_t end = k + n; k < end; ++k) {
                const tinyobj::index_t& c = shape.mesh.indices[k];
                // An absent index is negative and becomes a huge size_t here, so t and m may be
                // used only after the has_uv and has_normal checks below.
                const size_t v = c.vertex_index, t = c.texcoord_index, m = c.normal_index;
                // Starts out as a corner with a position alone. The filler is written -0.0f
                // because same_value compares bits, and +0.0f would not match the viewer's negated
                // zero.
                FileCorner corner{vec4(a.vertices[3 * v], a.vertices[3 * v + 1], a.vertices[3 * v + 2], 1.0f),
                                  vec2(0.0f, -0.0f), vec3(0.0f), c.texcoord_index >= 0, c.normal_index >= 0};
                if (corner.has_uv)
                    corner.uv = vec2(a.texcoords[2 * t], -a.texcoords[2 * t + 1]);
                if (corner.has_normal)
                    corner.normal = vec3(a.normals[3 * m], a.normals[3 * m + 1], a.normals[3 * m + 2]);
                face.push_back(corner);
            }
        }
    }
    return faces;
}

// The area vector of a triangle of the viewer's reading: along its normal, as long as its area.
vec3 area_of_triangle(const ObjReading& r, size_t t)
{
    // The reading has no indices: triangle t is the three positions from 3 * t on, so t must be
    // below positions.size() / 3. The conversion to vec3 drops w.
    const vec3 a(r.positions[3 * t]), b(r.positions[3 * t + 1]), c(r.positions[3 * t + 2]);
    // Half the cross product: for (0, 0), (2, 0), (2, 1) in z = 0 it is (0, 0, 2) / 2, an area of
    // 1 facing +z. Swapping two corners flips the sign, which is how the tests see the winding.
    return glm::cross(b - a, c - a) * 0.5f;
}

// The area vector of a flat polygon: the sum of its fan's.
vec3 area_of_face(const Face& face)
{
    // The fan starts at corner 0 and its parts are signed, so it also holds for concave outlines,
    // where parts outside the polygon cancel. The L-shaped hexagon of the "ngon" fixture gives 2 +
    // 1 + 1 + 2 = 6, halved to 3. Fewer than three corners give the zero vector.
    vec3 sum(0.0f);
    for (size_t k = 1; k + 1 < face.size(); ++k)
        sum += glm::cross(vec3(face[k].position - face[0].position), vec3(face[k + 1].position - face[0].position));
    return sum * 0.5f;
}

// True for a triangle whose corners lie exactly on a line (or two at one place).
bool has_no_area(const Face& face)
{
    if (face.size() != 3)
        return false;
    const glm::dvec3 a(face[0].position), b(face[1].position), c(face[2].position);
    return glm::cross(b - a, c - a) == glm::dvec3(0.0);
}

// Compares bytes where == would be too lenient: +0 and -0 differ here, while == calls them equal.
// T must have no padding, as is so for vectors of floats.
template <typename T>
bool same_value(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// True when output corner i is the file's corner c, bit for bit.
bool is_corner(const FileCorner& c, const ObjReading& out, size_t i)
{
    // A corner without a normal matches whatever normal the output has, since there is nothing in
    // the file to compare with. expect_computed_normals judges those normals instead.
    return same_value(c.position, out.positions[i]) && same_value(c.uv, out.uvs[i]) &&
           (!c.has_normal || same_value(c.normal, out.normals[i]));
}

// The corner of `face` that output corner i is, or null.
const FileCorner* corner_of(const Face& face, const ObjReading& out, size_t i)
{
    // The first match wins, so corners with equal values are interchangeable. The pointer leads
    // into `face`, which must outlive its use.
    for (const FileCorner& c : face)
        if (is_corner(c, out, i))
            return &c;
    return nullptr;
}

// Matches a whole line and not a part of one, so "... for 0 of 6 corners" is not found inside a
// line that has more text before or after it.
bool has_line(const std::string& text, const std::string& line)
{
    const std::vector<std::string> lines = lines_of(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test in a directory of its own, removed after it.
class InTempDir : public ::testing::Test {
protected:
    // Must stay declared before dir: members are initialised in the order of declaration, and dir
    // is taken from temp. GoogleTest builds a new fixture object for each test, so no two tests
    // share a directory.
    TempDir temp;
    const std::string dir = temp.path();
};

// ---- The viewer reads what tinyobjloader reads ----

enum Normals { FromFile, Smooth, Flat };

struct Fixture {
    const char* name;
    const char* text;  // the OBJ file, or null for an exported file from assimp-testmodels
    const char* file;
    size_t faces, split, triangles;
    Normals normals = FromFile;
    bool planar = false;  // every face lies in z = 0, facing +z
    long left_out = 0;    // triangles without an area, which are left out
};

const Fixture kFixtures[] = {
    {"quad", "# a 2 x 1 rectangle\nv 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
             "f 1/1/1 2/2/1 3/3/1 4/4/1\n", nullptr, 1, 1, 2},
    {"ngon", "v 1 0 0\nv 0.5 0.866 0\nv -0.5 0.866 0\nv -1 0 0\nv -0.5 -0.866 0\nv 0.5 -0.866 0\n"
             "v 10 10 0\nv 12 10 0\nv 12 11 0\nv 11 11 0\nv 11 12 0\nv 10 12 0\nvt 0.125 0.25\nvn 0 0 1\n"
             "f 1/1/1 2/1/1 3/1/1 4/1/1 5/1/1 6/1/1\nf 7/1/1 8/1/1 9/1/1 10/1/1 11/1/1 12/1/1\n", nullptr, 2, 2, 8},
    {"no_texture_coordinates", "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n",
     nullptr, 2, 0, 2},
    {"no_normals", "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 0.5\nvt 0 0.5\nf 1/1 2/2 3/3 4/4\n",
     nullptr, 1, 1, 2, Smooth, true},
    {"nothing_but_positions", "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4\nf 1 3 4\n", nullptr, 2, 1, 3, Flat, true},
    // A quad folded along its diagonal: --flat gives each of its triangles its own normal.
    {"folded_quad_flat", "v 0 0 0\nv 2 0 0\nv 2 1 1\nv 0 1 0\nf 1 2 3 4\n", nullptr, 1, 1, 2, Flat},
    {"negative_indices", "v 9 9 9\nvt 0.5 0.5\nvn 1 0 0\nv 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\n"
                         "vt 1 0.5\nvt 0 0.5\nvn 0 0 1\nf -4/-4/-1 -3/-3/-1 -2/-2/-1 -1/-1/-1\nv 3 3 3\n"
                         "f -5/-4/-1 -3/-2/-1 -1/-1/-2\n", nullptr, 2, 1, 3},
    {"groups_and_materials", "mtllib missing.mtl\no thing\ng top\nusemtl red\ns 1\nv 0 0 0\nv 2 0 0\nv 2 1 0\n"
                             "v 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\ng bottom\nusemtl blue\ns off\n"
                             "f 1/1/1 3/1/1 4/1/1\nl 1 2\n", nullptr, 2, 0, 2},
    {"exported_box_quads", nullptr, "box.obj", 6, 6, 12, Smooth},
    {"exported_blender_cylinder", nullptr, "empty_mat.obj", 256, 0, 256},
    // Its legs have 56 triangles with two or three corners at one place.
    {"exported_milkshape_spider", nullptr, "spider.obj", 1368, 0, 1312, FromFile, false, 56},
};

// GoogleTest puts this after the test's name, so names must be unique within the table and keep to
// letters, digits and underscores. The same holds for the other tables' name functions.
std::string fixture_name(const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; }

// Comparing with < also turns down a NaN, whose length is less than nothing.
bool close_to(vec3 a, vec3 b) { return glm::length(a - b) < 1e-6f; }

// Computed normals: unit length; flat ones along their triangle's normal, smooth ones
// shared by every corner at a position and leaning towards each of its triangles.
void expect_computed_normals(const ObjReading& out, Normals normals, bool planar)
{
    // The corners already visited. Each new one is compared with all of them, which is quadratic
    // but cheap for the Smooth fixtures, the largest having 36 corners.
    std::vector<std::pair<vec4, vec3>> seen;
    for (size_t i = 0; i < out.normals.size(); ++i) {
        // The first corner of the triangle that corner i belongs to: for i = 7 it is 7 - 1 = 6.
        const size_t t = i - i % 3;
        const vec3 a(out.positions[t]), b(out.positions[t + 1]), c(out.positions[t + 2]);
        // Left at its full length, since the dot product below needs only its sign; the Flat check
        // normalises it.
        const vec3 facing = glm::cross(b - a, c - a), n = out.normals[i];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f) << "corner " << i;
        // Exact equality is asked here, not closeness: with every face in z = 0 and facing +z,
        // both flat and smooth normals have one possible direction, along an axis.
        EXPECT_TRUE(!planar || n == vec3(0.0f, 0.0f, 1.0f)) << "corner " << i;
        EXPECT_TRUE(normals != Flat || close_to(n, glm::normalize(facing))) << "corner " << i;
        // What follows holds for smooth normals only. Flat ones may differ between corners at one
        // position.
        if (normals != Smooth)
            continue;
        // Strictly positive, so a normal computed against the triangle's winding fails even if it
        // has unit length and is shared properly.
        EXPECT_GT(glm::dot(n, facing), 0.0f) << "corner " << i;
        for (const auto& [position, normal] : seen) {
            // Reads as "if the positions are equal, the normals are too". Both comparisons are
            // exact, because a shared normal is one value, not two nearly equal ones.
            EXPECT_TRUE(position != out.positions[i] || normal == n)
                << "corner " << i << " does not share its position's normal";
        }
        seen.emplace_back(out.positions[i], n);
    }
}

class Prepared : public InTempDir, public ::testing::WithParamInterface<Fixture> {};

// Face by face: a triangle as the file gives it, corner for corner; a polygon as n - 2
// triangles (the fixtures' polygons are convex) made of its own corners, facing its way
// and covering its area.
TEST_P(Prepared, ViewerReadsTinyobjloadersFaces)
{
    const Fixture& f = GetParam();
    std::string in = f.text ? write_file(dir, "in.obj", f.text) : std::string(kAssimpModels) + f.file;
    if (!f.text && !fs::exists(in))
        GTEST_SKIP() << in << " is missing: the package assimp-testmodels is not installed";
    const std::string out = dir + "/out.obj";
    const std::vector<std::string> flat = {in, out, "--flat"}, smooth = {in, out};
    const ToolRun run = run_tool(PREPARE_MODEL, f.normals == Flat ? flat : smooth);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<Face> faces = tinyobj_faces(in, false);
    const ObjReading got = read_with(loadOBJ, out);
    ASSERT_EQ(faces.size(), f.faces);
    ASSERT_TRUE(got.ok) << got.messages;
    ASSERT_EQ(got.positions.size(), 3 * f.triangles);
    size_t t = 0, without_uv = 0, without_normal = 0;
    std::string left_out;
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& face = faces[i];
        if (has_no_area(face)) {
            left_out += "prepare_model: face " + std::to_string(i + 1) +
                        " left out: its corners lie on one line, so it cannot be split into triangles\n";
            continue;
        }
        vec3 covered(0.0f);
        for (const size_t end = t + face.size() - 2; t < end; ++t) {
            ASSERT_LT(t, f.triangles) << "face " << i;
            const vec3 area = area_of_triangle(got, t);
            covered += area;
            EXPECT_TRUE(face.size() == 3 || glm::dot(area, area_of_face(face)) > 0.0f) << "face " << i;
            for (size_t k = 0; k < 3; ++k) {
                const FileCorner* c = corner_of(face, got, 3 * t + k);
                ASSERT_TRUE(c) << "triangle " << t << " corner " << k << " is none of face " << i << "'s corners";
                EXPECT_TRUE(face.size() > 3 || is_corner(face[k], got, 3 * t + k))
                    << "triangle " << t << " corner " << k;
                without_uv += !c->has_uv;
                without_normal += !c->has_normal;
            }
        }
        EXPECT_LT(glm::length(covered - area_of_face(face)), 1e-5f * glm::length(covered) + 1e-30f) << "face " << i;
    }
    EXPECT_EQ(run.err, left_out);
    EXPECT_EQ(std::count(left_out.begin(), left_out.end(), '\n'), f.left_out);
    EXPECT_EQ(has_line(run.out, "Left out " + std::to_string(f.left_out) + " of " + std::to_string(f.faces) +
                                    " faces: they cannot be split into triangles (each is named on standard error)"),
              f.left_out > 0)
        << run.out;
    if (f.normals != FromFile)
        expect_computed_normals(got, f.normals, f.planar);

    const std::string corners = std::to_string(3 * f.triangles);
    const std::string method = f.normals == Flat ? "flat: one per triangle" : "smooth: angle-weighted per position";
    EXPECT_TRUE(has_line(run.out, "Read " + in + ": " + std::to_string(f.faces) + " faces, " +
                                      std::to_string(f.split) + " of them polygons of 4 or more corners"))
        << run.out;
    EXPECT_TRUE(has_line(run.out, "Wrote " + out + ": " + std::to_string(f.triangles) +
                                      " triangles (polygons split by ear clipping in their own planes)"))
        << run.out;
    EXPECT_TRUE(has_line(run.out, "Normals computed for " + std::to_string(without_normal) + " of " + corners +
                                      " corners (" + method + ")"))
        << run.out;
    EXPECT_TRUE(has_line(run.out, "Texture coordinates filled with (0, 0) for " + std::to_string(without_uv) +
                                      " of " + corners + " corners"))
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Prepared, ::testing::ValuesIn(kFixtures), fixture_name);

// ---- Polygons split into triangles that cover exactly their area ----

struct PolygonCase {
    const char* name;
    std::vector<vec2> outline;  // in the polygon's own plane; a repeated point is one position
};

// A gear of `corners` corners, every other one drawn in: concave all round.
std::vector<vec2> gear(int corners)
{
    std::vector<vec2> outline;
    for (int k = 0; k < corners; ++k) {
        // Even corners lie at radius 1 and odd ones at 0.6. The count must be even, or the last
        // corner and the first would both be outer ones. The product is a double before the
        // division, so k / corners is not cut to a whole number.
        const double angle = 2.0 * 3.14159265358979323846 * k / corners, radius = k % 2 ? 0.6 : 1.0;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

// A disc of `corners` corners, as CAD exporters write a circle's face.
std::vector<vec2> disc(int corners)
{
    std::vector<vec2> outline;
    for (int k = 0; k < corners; ++k) {
        const double angle = 2.0 * 3.14159265358979323846 * k / corners;
        outline.emplace_back(std::cos(angle), std::sin(angle));
    }
    return outline;
}

// A strip wound five times round a spiral, out along one side and back along the other:
// every ear near its ends is long, and most corners are concave.
std::vector<vec2> spiral_strip(int corners)
{
    std::vector<vec2> inner, outer;
    const int half = corners / 2;
    for (int k = 0; k < half; ++k) {
        const double t = double(k) / half, angle = 10.0 * 3.14159265358979323846 * t;
        inner.emplace_back((1.0 + 3.0 * t) * std::cos(angle), (1.0 + 3.0 * t) * std::sin(angle));
        outer.emplace_back((1.3 + 3.0 * t) * std::cos(angle), (1.3 + 3.0 * t) * std::sin(angle));
    }
    inner.insert(inner.end(), outer.rbegin(), outer.rend());
    return inner;
}

const PolygonCase kPolygons[] = {
    {"convex", {{2, 0}, {4, 1}, {4, 3}, {2, 4}, {0, 3}, {0, 1}}},
    {"concave_u", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
    // Simple, area 4; tinyobjloader makes no triangle of it.
    {"pentagon_of_the_report", {{0, 2}, {3, 0}, {1, 2}, {4, 0}, {0, 4}}},
    // A square ring as exporters write it: round the outside, along a bridge edge to the
    // hole, round the hole the other way and back along the bridge.
    {"ring_outline", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}}},
    {"collinear_corners",
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 2}, {0, 1}}},
    {"corners_300", gear(300)},
    {"disc_of_4000_corners", disc(4000)},
    {"spiral_strip_of_3000_corners", spiral_strip(3000)},
};

std::string polygon_name(const ::testing::TestParamInfo<PolygonCase>& info) { return info.param.name; }

// The polygon's plane: tilted, so that it is laid flat along neither axis it has.
const vec3 kOrigin(1.0f, 2.0f, 3.0f), kAlong(0.6f, 0.8f, 0.0f), kUp(0.0f, 0.0f, 1.0f);

// kAlong and kUp are perpendicular unit vectors (0.36 + 0.64 = 1), so lengths and areas in the
// plane are kept. The point (3, 1) becomes (1 + 1.8, 2 + 2.4, 3 + 1) = (2.8, 4.4, 4).
vec3 in_plane(vec2 p) { return kOrigin + p.x * kAlong + p.y * kUp; }
// Undoes in_plane up to rounding: for (2.8, 4.4, 4) the offset is (1.8, 2.4, 1), giving 1.08 +
// 1.92 = 3 along and 1 up. It holds only while the two axes are perpendicular and of unit length.
vec2 from_plane(vec3 p) { return vec2(glm::dot(p - kOrigin, kAlong), glm::dot(p - kOrigin, kUp)); }

// Twice the signed area of the outline, by the shoelace formula.
double shoelace(const std::vector<vec2>& o)
{
    // Positive for a counter-clockwise outline, negative for a clockwise one. A bridge edge is
    // walked once each way and cancels, so the ring gives 32 - 8 = 24.
    double sum = 0.0;
    for (size_t i = 0; i < o.size(); ++i) {
        // The remainder joins the last corner to the first, closing the outline.
        const vec2 a = o[i], b = o[(i + 1) % o.size()];
        // Widening one factor makes each product a double, which holds the product of two floats
        // exactly.
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

// Even-odd: a bridge edge, crossed twice, counts for nothing.
bool inside(vec2 p, const std::vector<vec2>& o)
{
    // Flips at each edge that a ray from p towards +x crosses; an odd number of crossings means
    // inside.
    bool in = false;
    for (size_t i = 0; i < o.size(); ++i) {
        const vec2 a = o[i], b = o[(i + 1) % o.size()];
        // The strict > on both ends gives a corner level with p to the upper or the lower side,
        // never to both, so passing through a corner is not counted twice. It also leaves out
        // horizontal edges, so the division never has a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            in = !in;
    }
    return in;
}

// The outline as one face, with one "v" per distinct point.
std::string polygon_file(const std::vector<vec2>& outline)
{
    // Positions and face are gathered apart so that all "v" lines come before the face. The tool
    // refuses a face that names a position further down.
    std::string positions, face = "f";
    // Maps each point to its 1-based number in the file, in order of first appearance.
    std::map<std::pair<float, float>, size_t> index;
    char line[128];
    for (const vec2 p : outline) {
        // emplace leaves an existing entry alone, so a repeated point gets its first number again.
        // The ring's face becomes "f 1 2 3 4 1 5 6 7 8 5", with the bridge's ends shared by index.
        const auto found = index.emplace(std::make_pair(p.x, p.y), index.size() + 1);
        if (found.second) {
            const vec3 q = in_plane(p);
            // Nine significant digits are enough to bring a float back exactly.
            std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", q.x, q.y, q.z);
            positions += line;
        }
        face += " " + std::to_string(found.first->second);
    }
    return positions + face + "\n";
}

class SplitPolygon : public InTempDir, public ::testing::WithParamInterface<PolygonCase> {};

// Counter-clockwise and clockwise: triangles wound as the polygon is, inside it, adding
// up to its area.
TEST_P(SplitPolygon, TrianglesCoverExactlyItsArea)
{
    // Both windings run in one directory, so the second run also has to replace the first one's
    // output file.
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        std::vector<vec2> outline = GetParam().outline;
        if (clockwise)
            std::reverse(outline.begin(), outline.end());
        const std::string in = write_file(dir, "in.obj", polygon_file(outline)), out = dir + "/out.obj";
        const ToolRun run = run_tool(PREPARE_MODEL, {in, out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const ObjReading got = read_with(loadOBJ, out);
        ASSERT_TRUE(got.ok) << got.messages;
        const size_t triangles = got.positions.size() / 3;
        ASSERT_GT(triangles, 0u);
        // An upper bound and not an equality: an outline with corners along a straight edge or
        // with repeated points may be covered by fewer triangles.
        EXPECT_LE(triangles, outline.size() - 2);

        const double area = shoelace(outline) / 2.0;
        // The normal of the plane, (0.8, -0.6, 0), turned round when the outline is clockwise. The
        // sign of the shoelace sum tells which.
        const vec3 facing = glm::cross(kAlong, kUp) * (area > 0.0 ? 1.0f : -1.0f);
        double covered = 0.0;
        for (size_t t = 0; t < triangles; ++t) {
            const vec3 a = area_of_triangle(got, t);
            EXPECT_GT(glm::dot(a, facing), 0.0f) << "triangle " << t << " is wound the other way";
            // Lengths are added, not vectors, so overlapping or reversed triangles cannot cancel
            // out. With every centre inside, the right total rules out both gaps and overlaps of
            // any size above the tolerance.
            covered += glm::length(a);
            // The centroid lies strictly within a triangle that has area, so the inside test is
            // not asked about a point on that triangle's own edge.
            const vec3 centre = (vec3(got.positions[3 * t]) + vec3(got.positions[3 * t + 1]) +
                                 vec3(got.positions[3 * t + 2])) / 3.0f;
            EXPECT_TRUE(inside(from_plane(centre), outline)) << "triangle " << t << " lies outside the polygon";
        }
        EXPECT_NEAR(covered, std::abs(area), 1e-5 * std::abs(area));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SplitPolygon, ::testing::ValuesIn(kPolygons), polygon_name);

// ---- Faces that cannot be split are named and left out ----

struct LeftOutCase {
    const char* name;
    const char* face;  // the second face, after "f 1 2 3"
    // Inserted word for word into the expected line on standard error.
    const char* why;
};

// Positions 4 to 8 are a regular pentagon's corners, 9 to 12 lie on a line, and with 1,
// 13 to 15 are a square's corners.
const char* const kLeftOutPositions =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
    "v 0 1 0\nv 0.951 0.309 0\nv 0.588 -0.809 0\nv -0.588 -0.809 0\nv -0.951 0.309 0\n"
    "v 2 2 2\nv 3 3 3\nv 5 5 5\nv -1 -1 -1\n"
    "v 2 2 0\nv 2 0 0\nv 0 2 0\n";

// The pentagram visits every other corner of the pentagon. In the figure of eight the edges 1-13
// and 14-15 are a square's diagonals, crossing at (1, 1); its signed area is -4 + 4 = 0, as for
// corners on a line, so a zero area alone does not tell the two reasons apart.
const LeftOutCase kLeftOut[] = {
    {"pentagram", "f 4 6 8 5 7", "its outline crosses itself"},
    {"figure_of_eight", "f 1 13 14 15", "its outline crosses itself"},
    {"corners_on_a_line", "f 9 10 11 12", "its corners lie on one line"},
    {"one_point_four_times", "f 9 9 9 9", "its corners lie on one line"},
    {"two_corners", "f 1 2", "it has fewer than 3 corners"},
};

std::string left_out_name(const ::testing::TestParamInfo<LeftOutCase>& info) { return info.param.name; }

class LeftOut : public InTempDir, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(LeftOut, NamedCountedAndTheRestWritten)
{
    const LeftOutCase& c = GetParam();
    // The good triangle comes first, so the face left out is number 2 and the count is 1 of 2.
    const std::string in = write_file(dir, "in.obj", std::string(kLeftOutPositions) + "f 1 2 3\n" + c.face + "\n");
    const std::string out = dir + "/out.obj";
    const ToolRun run = run_tool(PREPARE_MODEL, {in, out});
    // Leaving out a face is no failure as long as another can be drawn; "no_triangles_at_all" in
    // kBadCases is the case where none can.
    ASSERT_EQ(run.status, 0) << run.err;
    // Compares the whole list of lines, so a second message or a repeated one fails too.
    EXPECT_EQ(lines_of(run.err),
              std::vector<std::string>{"prepare_model: face 2 left out: " + std::string(c.why) +
                                       ", so it cannot be split into triangles"});
    EXPECT_TRUE(has_line(run.out, "Left out 1 of 2 faces: they cannot be split into triangles (each is named on "
                                  "standard error)"))
        << run.out;
    const ObjReading got = read_with(loadOBJ, out);
    ASSERT_TRUE(got.ok);
    // Three corners are the first face alone: nothing of the other was written.
    EXPECT_EQ(got.positions.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftOut, ::testing::ValuesIn(kLeftOut), left_out_name);

// A large outline that crosses itself at one place only is refused as a small one is:
// two neighbouring corners of a disc swapped make a bow tie there.
using LargeOutline = InTempDir;

TEST_F(LargeOutline, CrossingItselfOnceIsLeftOut)
{
    for (const int at : {0, 1234, 3998}) {
        SCOPED_TRACE("corners " + std::to_string(at) + " and " + std::to_string(at + 1) + " swapped");
        std::vector<vec2> outline = disc(4000);
        std::swap(outline[at], outline[at + 1]);
        const std::string in = write_file(dir, "in.obj", polygon_file(outline) + "f 1 2 3\n");
        const ToolRun run = run_tool(PREPARE_MODEL, {in, dir + "/out.obj"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines_of(run.err), std::vector<std::string>{"prepare_model: face 1 left out: its outline crosses "
                                                              "itself, so it cannot be split into triangles"});
    }
}

// ---- Rounding where an exporter writes 0 as 1.2e-16 ----

struct NoiseCase {
    const char* name;
    const char* text;  // one face in z = 0, facing +z
    size_t triangles;
    float area;
};

// Faces whose zeros are some exporters' rounding noise (sin(pi) = 1.2e-16), which the
// trees of boxes once refused as crossing themselves where comparing every pair splits
// them: a corner beyond the point of a needle-thin ear, which rounding counts as on the
// ear (the trees passed it by, clipped the ear and later found none), and edges a hair
// apart, whose boxes lie apart (rounding made them cross).
const NoiseCase kNoise[] = {
    {"corner_beyond_a_needles_point",
     "v 0 0 0\nv 0 6.12323426e-17 0\nv -1 -1 0\nv -1.22464685e-16 -1 0\nv -6 -6 0\nv 3 -2.44929371e-16 0\n"
     "v -1 -1 0\nf 1 2 3 4 5 6 7\n",
     3, 5.0f},
    {"edges_a_hair_apart",
     "v 28 28 0\nv -1 -1 0\nv -1.22464685e-16 -2.44929371e-16 0\nv 23 23 0\nv -23 8 0\n"
     "v 1.22464685e-16 6.12323426e-17 0\nf 1 2 3 4 5 6\n",
     1, 356.5f},
};

std::string noise_name(const ::testing::TestParamInfo<NoiseCase>& info) { return info.param.name; }
void PrintTo(const NoiseCase& c, std::ostream* out) { *out << c.name; }

class RoundingNoise : public InTempDir, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(RoundingNoise, FaceIsSplitCoveringItsArea)
{
    const NoiseCase& c = GetParam();
    const std::string in = write_file(dir, "in.obj", c.text), out = dir + "/out.obj";
    const ToolRun run = run_tool(PREPARE_MODEL, {in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ObjReading got = read_with(loadOBJ, out);
    ASSERT_TRUE(got.ok) << got.messages;
    ASSERT_EQ(got.positions.size(), 3 * c.triangles);
    float covered = 0.0f;
    for (size_t t = 0; t < c.triangles; ++t) {
        const vec3 area = area_of_triangle(got, t);
        EXPECT_GE(area.z, 0.0f) << "triangle " << t << " is wound the other way";
        covered += area.z;
    }
    EXPECT_NEAR(covered, c.area, 1e-6f * c.area);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundingNoise, ::testing::ValuesIn(kNoise), noise_name);

// ---- A long run says so ----

struct NoticeCase {
    const char* name;
    std::string text;
    std::string says;  // what the notice says it is doing; {IN} stands for the input
};

std::string triangles_file(int count)
{
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int k = 0; k < count; ++k)
        text += "f 1 2 3\n";
    return text;
}

const NoticeCase kNotices[] = {
    {"splitting_a_large_polygon", polygon_file(disc(20000)), "splitting face 1, a polygon of 20000 corners"},
    {"reading_many_faces", triangles_file(1000), "reading {IN}, "},
};

std::string notice_name(const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; }

class Notice : public InTempDir, public ::testing::WithParamInterface<NoticeCase> {
protected:
    void SetUp() override { setenv("PREPARE_MODEL_NOTICE_AFTER", "0", 1); }
    void TearDown() override { unsetenv("PREPARE_MODEL_NOTICE_AFTER"); }
};

// With the notice due at once, one line says what the run is doing, and the run goes on
// to its end.
TEST_P(Notice, OneLineSaysWhatIsUnderWay)
{
    const NoticeCase& c = GetParam();
    const std::string in = write_file(dir, "in.obj", c.text), out = dir + "/out.obj";
    const ToolRun run = run_tool(PREPARE_MODEL, {in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> err = lines_of(run.err);
    ASSERT_EQ(err.size(), 1u) << run.err;
    const std::string prefix = "prepare_model: still at work after ", says = " s: " + replace_all(c.says, "{IN}", in);
    EXPECT_EQ(err[0].rfind(prefix, 0), 0u) << err[0];
    EXPECT_NE(err[0].find(says, prefix.size()), std::string::npos) << err[0];
    EXPECT_TRUE(read_with(loadOBJ, out).ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, Notice, ::testing::ValuesIn(kNotices), notice_name);

// ---- Empty texture slots ----

struct SlotCase {
    const char* name;
    // Appended to the records as it stands, so each case brings its own line ending, or none.
    const char* faces;  // the triangle 1 2 3 as the case writes it
};

// CAD exporters' forms of a corner with no texture coordinate: each must read as the
// plain "f 1 2 3" (the filler texture coordinate, computed normals), never as the next
// corner's position taken for a texture coordinate.
const SlotCase kSlots[] = {
    {"slash_space", "f 1/ 2/ 3/\n"},
    {"two_slashes", "f 1// 2// 3//\n"},
    {"tabs_and_crlf", "f 1/\t2/\t3/\r\n"},
    {"at_the_end_of_the_file", "f 1/ 2/ 3/"},
    {"lone_cr", "f 1/ 2/ 3/\r"},
};

std::string slot_name(const ::testing::TestParamInfo<SlotCase>& info) { return info.param.name; }

class EmptySlot : public InTempDir, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(EmptySlot, ReadsAsNoTextureCoordinate)
{
    // Three texture coordinates, so that a misread one would name a record that exists.
    const std::string records = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.1 0.1\nvt 0.2 0.2\nvt 0.3 0.3\n";
    const std::string plain = write_file(dir, "plain.obj", records + "f 1 2 3\n");
    const std::string slots = write_file(dir, "slots.obj", records + GetParam().faces);
    // The plain file goes through the same tool, so both outputs have had the same filling and the
    // same normals computed, and can be compared bit for bit.
    ASSERT_EQ(run_tool(PREPARE_MODEL, {plain, dir + "/plain_out.obj"}).status, 0);
    const ToolRun run = run_tool(PREPARE_MODEL, {slots, dir + "/slots_out.obj"});
    ASSERT_EQ(run.status, 0) << run.err;

    const ObjReading want = read_with(loadOBJ, dir + "/plain_out.obj");
    const ObjReading got = read_with(loadOBJ, dir + "/slots_out.obj");
    ASSERT_TRUE(got.ok) << got.messages;
    EXPECT_TRUE(same_bits(got.positions, want.positions));
    EXPECT_TRUE(same_bits(got.uvs, want.uvs));
    EXPECT_TRUE(same_bits(got.normals, want.normals));
    // Equal values alone would not show that the filler was used in this run; the count does.
    EXPECT_TRUE(has_line(run.out, "Texture coordinates filled with (0, 0) for 3 of 3 corners")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptySlot, ::testing::ValuesIn(kSlots), slot_name);

// ---- What real files hold ----

struct RealFileCase {
    const char* name;
    std::string text;
    std::vector<std::string> err;     // standard error, line by line
    std::vector<std::string> report;  // lines that standard output must have
    size_t triangles;
    bool radial;  // every normal is its corner's position made unit length; otherwise (0, 0, 1)
};

// Positions 1 to 3 make a triangle facing +z; 4 is where 2 is; 5 to 7 lie on a line.
const std::string kPositions = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 0 0\nv 0 0 1\nv 1 0 1\nv 3 0 1\n";
const char* const kOneLeftOut =
    "Left out 1 of 2 faces: they cannot be split into triangles (each is named on standard error)";

const char* const kOneDirectionless =
    "Normals without a direction in the file (zero length, or too short or long for a float): 1, so 3 corners got "
    "computed ones";
const char* const kThreeComputed = "Normals computed for 3 of 3 corners (smooth: angle-weighted per position)";

// A cube about the origin, corners at (+-1, +-1, +-1), without normals: its six faces as
// quads, or as triangles, whose diagonals run every way.
const std::string kCube = "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n";
const std::string kCubeOfQuads = kCube + "f 1 4 3 2\nf 6 7 8 5\nf 6 5 1 2\nf 8 7 3 4\nf 2 3 7 6\nf 5 8 4 1\n";
const std::string kCubeOfTriangles = kCube +
                                     "f 1 4 3\nf 1 3 2\nf 6 7 8\nf 6 8 5\nf 6 5 1\nf 6 1 2\nf 8 7 3\nf 8 3 4\n"
                                     "f 2 3 7\nf 2 7 6\nf 5 8 4\nf 5 4 1\n";

// Small fixtures of what models other projects ship hold: triangles without an area (a
// racing game's "f 1//1 1//1 2//2", a CFD surface's hundreds on a line), cubes without
// normals (a 3D-printing tool's test files), normals without a direction (a game
// library's example model has twelve "vn 0 0 0").
const RealFileCase kRealFileCases[] = {
    {"triangle_on_a_line", kPositions + "f 1 2 3\nf 5 6 7\n",
     {"prepare_model: face 2 left out: its corners lie on one line, so it cannot be split into triangles"},
     {kOneLeftOut}, 1, false},
    {"triangle_naming_a_position_twice", kPositions + "vn 0 0 1\nf 1//1 1//1 2//1\nf 1//1 2//1 3//1\n",
     {"prepare_model: face 1 left out: its corners lie on one line, so it cannot be split into triangles"},
     {kOneLeftOut}, 1, false},
    {"triangle_with_two_corners_at_one_place", kPositions + "f 1 2 3\nf 3 4 2\n",
     {"prepare_model: face 2 left out: its corners lie on one line, so it cannot be split into triangles"},
     {kOneLeftOut}, 1, false},
    {"cube_of_quads", kCubeOfQuads, {}, {"Normals computed for 36 of 36 corners (smooth: angle-weighted per position)"},
     12, true},
    {"cube_of_triangles", kCubeOfTriangles, {},
     {"Normals computed for 36 of 36 corners (smooth: angle-weighted per position)"}, 12, true},
    {"normals_of_zero_length", kPositions + "vn 0 0 0\nvn 0 0 1\nvn 0 0 0\nf 1//1 2//1 3//1\nf 2//2 3//2 1//2\n"
                                            "f 1//2 2//2 3//3\nf 1//3 2//2 3//3\n", {},
     {"Normals without a direction in the file (zero length, or too short or long for a float): 2, so 6 corners got "
      "computed ones", "Normals computed for 6 of 12 corners (smooth: angle-weighted per position)"}, 4, false},
    {"normal_too_short_for_a_float", kPositions + "vn 1e-20 0 1e-20\nf 3//1 1//1 2//1\n", {},
     {kOneDirectionless, kThreeComputed}, 1, false},
    {"normal_too_long_for_a_float", kPositions + "vn 0 0 1e20\nf 2//1 3//1 1//1\n", {},
     {kOneDirectionless, kThreeComputed}, 1, false},
};

std::string text(vec3 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

std::string real_file_name(const ::testing::TestParamInfo<RealFileCase>& info) { return info.param.name; }

class RealFiles : public InTempDir, public ::testing::WithParamInterface<RealFileCase> {};

// What is left out is named and counted; every normal written has a direction, the one
// the case's geometry gives it.
TEST_P(RealFiles, LeftOutOrComputedAsTheGeometryGives)
{
    const RealFileCase& c = GetParam();
    const std::string in = write_file(dir, "in.obj", c.text), out = dir + "/out.obj";
    const ToolRun run = run_tool(PREPARE_MODEL, {in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines_of(run.err), c.err);
    for (const std::string& line : c.report)
        EXPECT_TRUE(has_line(run.out, line)) << "no line \"" << line << "\" in\n" << run.out;
    const ObjReading got = read_with(loadOBJ, out);
    ASSERT_TRUE(got.ok) << got.messages;
    ASSERT_EQ(got.positions.size(), 3 * c.triangles);
    for (size_t i = 0; i < got.normals.size(); ++i) {
        const vec3 want = c.radial ? glm::normalize(vec3(got.positions[i])) : vec3(0.0f, 0.0f, 1.0f);
        EXPECT_LT(glm::length(got.normals[i] - want), 1e-6f) << "corner " << i << " at " << text(vec3(got.positions[i]))
                                                             << ": " << text(got.normals[i]) << ", not " << text(want);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RealFiles, ::testing::ValuesIn(kRealFileCases), real_file_name);

// ---- Z up ----

using UpTest = InTempDir;

// A floor facing +z with its normal from the file, and a wall facing -y without:
// a quarter turn about X makes the floor face +y and the wall +z, keeping the winding.
TEST_F(UpTest, ZUpTurnsToYUp)
{
    // The floor's third corner (0, 1, 0) goes to (0, 0, -1) and the wall's (0, 0, 2) to (0, 2, 0).
    // The wall's cross product, (1, 0, 0) by (0, 0, 2), is (0, -2, 0), which turns to (0, 0, 2),
    // so its flat normal is +z.
    const std::string in = write_file(dir, "in.obj",
                                      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 2\nvn 0 0 1\n"
                                      "f 1//1 2//1 3//1\nf 1 2 4\n");
    const std::string out = dir + "/out.obj";
    // With --flat the wall's normals depend on its own face alone, although it shares positions 1
    // and 2 with the floor.
    const ToolRun run = run_tool(PREPARE_MODEL, {in, out, "--up", "z", "--flat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "Up: the file's Z turned to Y, (x, y, z) -> (x, z, -y)")) << run.out;
    const ObjReading got = read_with(loadOBJ, out);
    ASSERT_TRUE(got.ok);
    const std::vector<vec4> positions = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, -1, 1},
                                         {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 2, 0, 1}};
    // Compared with == and not by bits, because turning y = 0 into -y may give -0, which == takes
    // as 0.
    EXPECT_EQ(got.positions, positions);
    const std::vector<vec3> normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    EXPECT_EQ(got.normals, normals);
    // Ties the two results together: a turn that mirrored the model would reverse the winding
    // against the normals.
    for (size_t t = 0; t < 2; ++t)
        EXPECT_GT(glm::dot(area_of_triangle(got, t), got.normals[3 * t]), 0.0f) << "triangle " << t;

    // Asking for y keeps the file's axes, so the floor's third corner stays at (0, 1, 0). The run
    // writes over the same output.
    const ToolRun y = run_tool(PREPARE_MODEL, {in, out, "--up", "y"});
    ASSERT_EQ(y.status, 0) << y.err;
    EXPECT_EQ(read_with(loadOBJ, out).positions[2], vec4(0, 1, 0, 1));
}

// ---- The shipped models pass through unchanged ----

class Shipped : public InTempDir, public ::testing::WithParamInterface<const char*> {};

TEST_P(Shipped, PassesThroughUnchanged)
{
    const std::string in = std::string(SOURCE_DIR) + "/models/" + GetParam() + ".obj";
    const std::string out = dir + "/out.obj";
    const ToolRun run = run_tool(PREPARE_MODEL, {in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const ObjReading before = read_with(loadOBJ, in), after = read_with(loadOBJ, out);
    ASSERT_TRUE(before.ok && after.ok);
    ASSERT_FALSE(before.positions.empty());
    EXPECT_TRUE(same_bits(before.positions, after.positions));
    EXPECT_TRUE(same_bits(before.uvs, after.uvs));
    EXPECT_TRUE(same_bits(before.normals, after.normals));
    const std::string corners = std::to_string(before.positions.size());
    EXPECT_TRUE(
        has_line(run.out, "Normals computed for 0 of " + corners + " corners (smooth: angle-weighted per position)"));
    EXPECT_TRUE(has_line(run.out, "Texture coordinates filled with (0, 0) for 0 of " + corners + " corners"));
    EXPECT_TRUE(has_line(run.out, "Scale: none applied (--fit R centres the model and scales it to radius R)"));
}

INSTANTIATE_TEST_SUITE_P(Models, Shipped,
                         ::testing::Values("unitcube", "sphere", "octahedron", "half_circle", "cylinder"));

// ---- Fitting ----

using FitTest = InTempDir;

// A 2 x 4 x 4 box about (2, 4, 5): its bounding sphere has radius 3, so radius 1.5 halves it.
TEST_F(FitTest, CentresTheBoxAndScalesItsSphere)
{
    // Half the box is (1, 2, 2), of length 3, so the factor is 1.5 / 3 = 0.5. The corner (1, 2, 3)
    // less the centre (2, 4, 5) is (-1, -2, -2), halved to (-0.5, -1, -1).
    const std::string in = write_file(dir, "in.obj",
                                      "v 1 2 3\nv 3 2 3\nv 3 6 3\nv 1 6 3\nv 1 2 7\nv 3 2 7\nv 3 6 7\nv 1 6 7\n"
                                      "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
    const std::string out = dir + "/out.obj";
    const ToolRun run = run_tool(PREPARE_MODEL, {in, out, "--fit", "1.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const ObjReading got = read_with(loadOBJ, out);
    // Six quads make 12 triangles of 3 corners each.
    ASSERT_EQ(got.positions.size(), 36u);
    // The set reduces the 36 corners to the distinct ones, so eight exact points are left to
    // compare. Exact floats are fine here, as halving these whole numbers loses nothing.
    std::set<std::vector<float>> corners;
    for (const vec4& p : got.positions)
        corners.insert({p.x, p.y, p.z, p.w});
    std::set<std::vector<float>> expected;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                expected.insert({x, y, z, 1.0f});
    EXPECT_EQ(corners, expected);
    EXPECT_TRUE(has_line(run.out, "Scale: centred on the bounding-box centre (2, 4, 5), scaled by 0.5 to radius 1.5"))
        << run.out;
}

// ---- Bad input ----

struct BadCase {
    const char* name;
    // Null also serves the case that passes a directory as input. An empty string differs from
    // null: it writes a file of no bytes.
    const char* text;               // written to IN; null for no file
    std::vector<std::string> args;  // {IN}, {OUT} and {DIR} stand for the files and their directory
    std::string message;            // the first line on standard error, with the same names
};

const BadCase kBadCases[] = {
    {"missing_input", nullptr, {"{IN}", "{OUT}"}, "prepare_model: cannot read {IN}: No such file or directory"},
    {"directory_input", nullptr, {"{DIR}", "{OUT}"}, "prepare_model: cannot read {DIR}: Is a directory"},
    {"empty", "", {"{IN}", "{OUT}"}, "prepare_model: cannot use {IN}: it has no faces, so there is nothing to draw"},
    {"no_faces", "v 0 0 0\nvn 0 0 1\nl 1 1\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: it has no faces, so there is nothing to draw"},
    {"position_past_the_end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 2 names a position the file does not have"},
    {"position_before_the_start", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 1 names a position the file does not have"},
    {"texture_coordinate_past_the_end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1 \n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 1 names a texture coordinate the file does not have"},
    {"normal_past_the_end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\nf 1//1 2//1 3//1 4//2\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 1 names a normal the file does not have"},
    {"index_zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 1 names a position the file does not have"},
    {"position_further_down", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 1 names a position the file does not have"},
    {"no_triangles_at_all", "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3 4\nf 1 2\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: none of its 2 faces can be split into triangles, so there is nothing to draw"},
    {"position_too_large", "v 1e39 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: position 1, line 1, is not a finite number: v 1e39 0 0"},
    {"position_not_a_number", "v 0 0 0\nv 0.0e456 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: position 2, line 2, is not a finite number: v 0.0e456 0 0"},
    {"texture_coordinate_too_large", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 1e39 0\nf 1/1 2/1 3/1\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: texture coordinate 1, line 4, is not a finite number: vt 1e39 0"},
    {"normal_too_large_crlf", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvn 0 0 1\r\n  vn 0 -1e39 0\r\nf 1//1 2//1 3//2\r\n",
     {"{IN}", "{OUT}"}, "prepare_model: cannot use {IN}: normal 2, line 5, is not a finite number: vn 0 -1e39 0"},
    {"index_too_large", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4294967299\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 1, line 4, has an index too large to be one: f 1 2 4294967299"},
    {"index_too_large_negative", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n\nf 1 2 -4294967297\n", {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 2, line 6, has an index too large to be one: f 1 2 -4294967297"},
    {"normal_index_too_large", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//4294967297 2//1 3//1\n",
     {"{IN}", "{OUT}"},
     "prepare_model: cannot use {IN}: face 1, line 5, has an index too large to be one: f 1//4294967297 2//1 3//1"},
    {"output_directory_missing", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{DIR}/missing/out.obj"},
     "prepare_model: cannot write {DIR}/missing/out.obj: No such file or directory"},
    {"output_is_a_directory", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{DIR}"},
     "prepare_model: cannot write {DIR}: Is a directory"},
    {"fit_a_point", "v 1 1 1\nf 1 1 1\n", {"{IN}", "{OUT}", "--fit", "1"},
     "prepare_model: cannot use {IN}: none of its 1 faces can be split into triangles, so there is nothing to draw"},
    {"fit_radius_negative", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--fit", "-2"},
     "prepare_model: --fit needs a positive finite radius"},
    {"fit_radius_zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--fit", "0"},
     "prepare_model: --fit needs a positive finite radius"},
    {"fit_radius_too_large_for_a_float", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--fit", "1e39"},
     "prepare_model: --fit needs a positive finite radius"},
    {"fit_radius_infinite", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--fit", "inf"},
     "prepare_model: --fit needs a positive finite radius"},
    {"fit_radius_not_a_number", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--fit", "nan"},
     "prepare_model: --fit needs a positive finite radius"},
    {"up_unknown", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--up", "x"},
     "prepare_model: --up needs y or z"},
    {"unknown_option", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--smooth"},
     "prepare_model: unknown option"},
    {"no_output", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}"}, "prepare_model: needs IN.obj and OUT.obj"},
};

std::string bad_case_name(const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; }

// Used on both the arguments and the expected message, so that the two name the same paths in a
// directory known only at run time.
std::string with_paths(std::string text, const std::string& dir)
{
    return replace_all(replace_all(replace_all(text, "{IN}", dir + "/in.obj"), "{OUT}", dir + "/out.obj"), "{DIR}",
                       dir);
}

// Names only, without going into subdirectories. The set sorts them, because directory_iterator
// promises no order.
std::set<std::string> entries(const std::string& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

class BadInput : public InTempDir, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInput, OneClearLineAndNothingWritten)
{
    const BadCase& c = GetParam();
    if (c.text)
        write_file(dir, "in.obj", c.text);
    write_file(dir, "out.obj", "the old file\n");
    const std::set<std::string> before = entries(dir);
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(with_paths(a, dir));

    const ToolRun run = run_tool(PREPARE_MODEL, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> err = lines_of(run.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err[0], with_paths(c.message, dir));
    EXPECT_EQ(entries(dir), before);
    EXPECT_EQ(read_file(dir + "/out.obj"), "the old file\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(kBadCases), bad_case_name);

using WriteFails = InTempDir;

// A write that fails half-way (past a limit on the file's size, as on a full disk)
// leaves OUT as it was, with no temporary beside it, and says why.
TEST_F(WriteFails, HalfWayLeavesTheOldFile)
{
    const std::string in = write_file(dir, "in.obj", triangles_file(20000)), out = dir + "/out.obj";
    write_file(dir, "out.obj", "the old file\n");
    const ToolRun run = run_tool_with_file_limit(PREPARE_MODEL, {in, out}, 64 * 1024);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_of(run.err), std::vector<std::string>{"prepare_model: cannot write " + out + ": File too large"});
    EXPECT_EQ(read_file(out), "the old file\n");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"in.obj", "out.obj"}));
    ASSERT_EQ(run_tool(PREPARE_MODEL, {in, out}).status, 0);
    EXPECT_GT(fs::file_size(out), 64u * 1024u);
}

using NotAFile = InTempDir;

// A pipe with no writer is refused at once (opening it would wait for a writer), and a
// device as well: the input is read more than once.
TEST_F(NotAFile, PipeOrDeviceIsRefusedAtOnce)
{
    const std::string pipe = dir + "/in.obj";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    for (const std::string& in : {pipe, std::string("/dev/zero")}) {
        const ToolRun run = run_tool(PREPARE_MODEL, {in, dir + "/out.obj"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(lines_of(run.err), std::vector<std::string>{"prepare_model: cannot read " + in +
                                                              ": it is not a regular file (a pipe or a device), and it "
                                                              "is read more than once"});
        EXPECT_FALSE(fs::exists(dir + "/out.obj"));
    }
}

TEST(PrepareModelHelp, SaysHowToUseIt)
{
    const ToolRun run = run_tool(PREPARE_MODEL, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines_of(run.out).at(0), "usage: prepare_model IN.obj OUT.obj [--fit R] [--flat] [--up y|z]");
    // --flat gives a normal per triangle (folded_quad_flat above), as the help says.
    EXPECT_TRUE(has_line(run.out, "  --flat    compute missing normals per triangle instead of smooth, each along"))
        << run.out;
    EXPECT_EQ(run.out.find("per face"), std::string::npos) << run.out;
}

}  // namespace
