// prepare_model, run as a process: what the viewer's reader reads from its output is
// exactly what tinyobjloader reads from its input, the shipped models pass through
// unchanged, and bad input gets one clear line, status 1 and no output file.
#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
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

const char* const kAssimpModels = "/usr/share/assimp/models/OBJ/";

// tinyobjloader's triangles in the viewer's form: w = 1 added, the second texture
// coordinate negated, (0, 0) where a corner has none. Corners without a normal get
// none, and are counted.
struct TinyobjReading {
    ObjReading corners;
    size_t without_uv = 0, without_normal = 0;
};

TinyobjReading tinyobj_reading(const std::string& path)
{
    tinyobj::ObjReaderConfig config;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    TinyobjReading r;
    r.corners.ok = reader.ParseFromFile(path, config);
    const tinyobj::attrib_t& a = reader.GetAttrib();
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        for (const tinyobj::index_t& c : shape.mesh.indices) {
            const size_t v = static_cast<size_t>(c.vertex_index);
            r.corners.positions.emplace_back(a.vertices[3 * v], a.vertices[3 * v + 1], a.vertices[3 * v + 2], 1.0f);
            const size_t t = static_cast<size_t>(c.texcoord_index);
            r.corners.uvs.push_back(c.texcoord_index < 0 ? vec2(0.0f, -0.0f)
                                                         : vec2(a.texcoords[2 * t], -a.texcoords[2 * t + 1]));
            r.without_uv += c.texcoord_index < 0;
            r.without_normal += c.normal_index < 0;
            const size_t n = static_cast<size_t>(c.normal_index);
            if (c.normal_index >= 0)
                r.corners.normals.emplace_back(a.normals[3 * n], a.normals[3 * n + 1], a.normals[3 * n + 2]);
        }
    }
    return r;
}

bool has_line(const std::string& text, const std::string& line)
{
    const std::vector<std::string> lines = lines_of(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test in a directory of its own, removed after it.
class InTempDir : public ::testing::Test {
protected:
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
    {"negative_indices", "v 9 9 9\nvt 0.5 0.5\nvn 1 0 0\nv 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\n"
                         "vt 1 0.5\nvt 0 0.5\nvn 0 0 1\nf -4/-4/-1 -3/-3/-1 -2/-2/-1 -1/-1/-1\nv 3 3 3\n"
                         "f -5/-4/-1 -3/-2/-1 -1/-1/-2\n", nullptr, 2, 1, 3},
    {"groups_and_materials", "mtllib missing.mtl\no thing\ng top\nusemtl red\ns 1\nv 0 0 0\nv 2 0 0\nv 2 1 0\n"
                             "v 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\ng bottom\nusemtl blue\ns off\n"
                             "f 1/1/1 3/1/1 4/1/1\nl 1 2\n", nullptr, 2, 0, 2},
    {"exported_box_quads", nullptr, "box.obj", 6, 6, 12, Smooth},
    {"exported_blender_cylinder", nullptr, "empty_mat.obj", 256, 0, 256},
    {"exported_milkshape_spider", nullptr, "spider.obj", 1368, 0, 1368},
};

std::string fixture_name(const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; }

bool close_to(vec3 a, vec3 b) { return glm::length(a - b) < 1e-6f; }

// Computed normals: unit length; flat ones along their triangle's normal, smooth ones
// shared by every corner at a position and leaning towards each of its triangles.
void expect_computed_normals(const ObjReading& out, Normals normals, bool planar)
{
    std::vector<std::pair<vec4, vec3>> seen;
    for (size_t i = 0; i < out.normals.size(); ++i) {
        const size_t t = i - i % 3;
        const vec3 a(out.positions[t]), b(out.positions[t + 1]), c(out.positions[t + 2]);
        const vec3 facing = glm::cross(b - a, c - a), n = out.normals[i];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f) << "corner " << i;
        EXPECT_TRUE(!planar || n == vec3(0.0f, 0.0f, 1.0f)) << "corner " << i;
        EXPECT_TRUE(normals != Flat || close_to(n, glm::normalize(facing))) << "corner " << i;
        if (normals != Smooth)
            continue;
        EXPECT_GT(glm::dot(n, facing), 0.0f) << "corner " << i;
        for (const auto& [position, normal] : seen) {
            EXPECT_TRUE(position != out.positions[i] || normal == n)
                << "corner " << i << " does not share its position's normal";
        }
        seen.emplace_back(out.positions[i], n);
    }
}

class Prepared : public InTempDir, public ::testing::WithParamInterface<Fixture> {};

TEST_P(Prepared, ViewerReadsTinyobjloadersTriangles)
{
    const Fixture& f = GetParam();
    std::string in = f.text ? write_file(dir, "in.obj", f.text) : std::string(kAssimpModels) + f.file;
    if (!f.text && !fs::exists(in))
        GTEST_SKIP() << in << " is missing: the package assimp-testmodels is not installed";
    const std::string out = dir + "/out.obj";
    const std::vector<std::string> flat = {in, out, "--flat"}, smooth = {in, out};
    const ToolRun run = run_tool(PREPARE_MODEL, f.normals == Flat ? flat : smooth);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const TinyobjReading expected = tinyobj_reading(in);
    const ObjReading got = read_with(loadOBJ, out);
    ASSERT_TRUE(expected.corners.ok);
    ASSERT_TRUE(got.ok) << got.messages;
    ASSERT_EQ(got.positions.size(), 3 * f.triangles);
    EXPECT_TRUE(same_bits(got.positions, expected.corners.positions));
    EXPECT_TRUE(same_bits(got.uvs, expected.corners.uvs));
    if (f.normals == FromFile)
        EXPECT_TRUE(same_bits(got.normals, expected.corners.normals));
    else
        expect_computed_normals(got, f.normals, f.planar);

    const std::string corners = std::to_string(3 * f.triangles);
    const std::string method = f.normals == Flat ? "flat: one per face" : "smooth: area-weighted per position";
    EXPECT_TRUE(has_line(run.out, "Read " + in + ": " + std::to_string(f.faces) + " faces, " +
                                      std::to_string(f.split) + " of them polygons of 4 or more corners"))
        << run.out;
    EXPECT_TRUE(has_line(run.out, "Wrote " + out + ": " + std::to_string(f.triangles) +
                                      " triangles (polygons split by tinyobjloader's triangulation)"))
        << run.out;
    EXPECT_TRUE(has_line(run.out, "Normals computed for " + std::to_string(expected.without_normal) + " of " +
                                      corners + " corners (" + method + ")"))
        << run.out;
    EXPECT_TRUE(has_line(run.out, "Texture coordinates filled with (0, 0) for " +
                                      std::to_string(expected.without_uv) + " of " + corners + " corners"))
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Prepared, ::testing::ValuesIn(kFixtures), fixture_name);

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
    EXPECT_TRUE(has_line(run.out, "Normals computed for 0 of " + corners + " corners (smooth: area-weighted per position)"));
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
    const std::string in = write_file(dir, "in.obj",
                                      "v 1 2 3\nv 3 2 3\nv 3 6 3\nv 1 6 3\nv 1 2 7\nv 3 2 7\nv 3 6 7\nv 1 6 7\n"
                                      "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
    const std::string out = dir + "/out.obj";
    const ToolRun run = run_tool(PREPARE_MODEL, {in, out, "--fit", "1.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const ObjReading got = read_with(loadOBJ, out);
    ASSERT_EQ(got.positions.size(), 36u);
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
     "prepare_model: cannot read {IN}: Failed parse `f' line(e.g. zero value for face index. line 4.)"},
    {"output_directory_missing", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{DIR}/missing/out.obj"},
     "prepare_model: cannot write {DIR}/missing/out.obj: No such file or directory"},
    {"output_is_a_directory", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{DIR}"},
     "prepare_model: cannot write {DIR}: Is a directory"},
    {"fit_a_point", "v 1 1 1\nf 1 1 1\n", {"{IN}", "{OUT}", "--fit", "1"},
     "prepare_model: cannot fit {IN}: all its positions are one point, so it has no size to scale"},
    {"fit_radius_negative", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--fit", "-2"},
     "prepare_model: --fit needs a positive radius"},
    {"unknown_option", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}", "{OUT}", "--smooth"},
     "prepare_model: unknown option"},
    {"no_output", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"{IN}"}, "prepare_model: needs IN.obj and OUT.obj"},
};

std::string bad_case_name(const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; }

std::string with_paths(std::string text, const std::string& dir)
{
    return replace_all(replace_all(replace_all(text, "{IN}", dir + "/in.obj"), "{OUT}", dir + "/out.obj"), "{DIR}", dir);
}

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
    EXPECT_FALSE(fs::exists(dir + ".partial"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(kBadCases), bad_case_name);

TEST(PrepareModelHelp, SaysHowToUseIt)
{
    const ToolRun run = run_tool(PREPARE_MODEL, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines_of(run.out).at(0), "usage: prepare_model IN.obj OUT.obj [--fit R] [--flat]");
}

}  // namespace
