#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "obj_reader.h"
#include "temp_files.h"

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

struct Loaded {
    bool ok;
    std::vector<vec4> positions;
    std::vector<vec2> uvs;
    std::vector<vec3> normals;
    std::string output;  // standard output after the "Loading OBJ file" line
};

Loaded load_path(const std::string& path, size_t already_there = 0)
{
    Loaded r;
    r.positions.assign(already_there, vec4(9.0f));
    r.uvs.assign(already_there, vec2(9.0f));
    r.normals.assign(already_there, vec3(9.0f));
    testing::internal::CaptureStdout();
    r.ok = loadOBJ(path.c_str(), r.positions, r.uvs, r.normals);
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string first = "Loading OBJ file " + path + "...\n";
    EXPECT_EQ(out.compare(0, first.size(), first), 0) << out;
    r.output = out.size() >= first.size() ? out.substr(first.size()) : out;
    return r;
}

Loaded load_text(const std::string& text, size_t already_there = 0)
{
    return load_path(write_file(make_temp_dir(), "model.obj", text), already_there);
}

// One triangle: positions 1 to 3, one texture coordinate and one normal.
const std::string kRecords = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nvn 0 0 1\n";
const std::string kFace = "f 1/1/1 2/1/1 3/1/1\n";
const std::string kParserMessage =
    "File can't be read by our simple parser :-( Try exporting with other options\n";

std::string loaded(int count) { return "Model loaded\nVertices read: " + std::to_string(count) + "\n"; }

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct ReaderCase {
    const char* name;
    std::string text;
    bool ok;
    size_t corners;      // elements appended to each array
    std::string output;  // after the "Loading" line
    std::function<void(const Loaded&)> check;
};

const ReaderCase kCases[] = {
    {"twelve_faces_give_36_corners", kRecords + repeat(kFace, 12), true, 36, loaded(36), {}},
    {"empty_file", "", true, 0, loaded(0), {}},
    {"records_without_faces", kRecords + "# nothing to draw\n", true, 0, loaded(0), {}},
    {"texture_v_is_negated", kRecords + kFace, true, 3, loaded(3),
     [](const Loaded& r) { EXPECT_EQ(r.uvs[0], vec2(0.25f, -0.75f)); }},
    {"face_before_its_records", kFace + kRecords, true, 3, loaded(3),
     [](const Loaded& r) {
         EXPECT_EQ(r.positions[1], vec4(1, 0, 0, 1));
         EXPECT_EQ(r.normals[2], vec3(0, 0, 1));
     }},
    {"quad_keeps_its_first_triangle", kRecords + "v 1 1 0\nf 1/1/1 2/1/1 3/1/1 4/1/1\nf 4/1/1 3/1/1 2/1/1\n",
     true, 6, loaded(6),
     [](const Loaded& r) {
         EXPECT_EQ(r.positions[2], vec4(0, 1, 0, 1));
         EXPECT_EQ(r.positions[3], vec4(1, 1, 0, 1));
     }},
    {"fourth_number_on_v_and_third_on_vt_are_skipped",
     "v 1 2 3 4\nv 5 6 7\nv 8 9 10\nvt 0.5 0.25 0.125\nvn 0 1 0\nf 1/1/1 2/1/1 3/1/1\n", true, 3, loaded(3),
     [](const Loaded& r) {
         EXPECT_EQ(r.positions[0], vec4(1, 2, 3, 1));
         EXPECT_EQ(r.positions[1], vec4(5, 6, 7, 1));
         EXPECT_EQ(r.uvs[0], vec2(0.5f, -0.25f));
     }},
    {"v_spread_over_three_lines", "v 1\n2\n3\n" + kRecords + "f 1/1/1 1/1/1 1/1/1\n", true, 3, loaded(3),
     [](const Loaded& r) { EXPECT_EQ(r.positions[0], vec4(1, 2, 3, 1)); }},
    {"crlf_reads_like_lf", "# made on Windows\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0.25 0.75\r\nvn 0 0 1\r\n"
                           "f 1/1/1 2/1/1 3/1/1\r\n",
     true, 3, loaded(3),
     [](const Loaded& r) {
         EXPECT_EQ(r.positions[1], vec4(1, 0, 0, 1));
         EXPECT_EQ(r.uvs[2], vec2(0.25f, -0.75f));
     }},
    {"long_unrecognised_line_reads_its_tail_as_words",
     "# " + std::string(997, 'x') + " v 7 8 9\nvt 0 0\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n", true, 3, loaded(3),
     [](const Loaded& r) { EXPECT_EQ(r.positions[0], vec4(7, 8, 9, 1)); }},
    {"keywords_match_case_sensitively", "V 1 2 3\nVT 0 0\nVN 0 0 1\nvp 0.5 0.5\nF 1/1/1 1/1/1 1/1/1\n", true, 0,
     loaded(0), {}},
    {"unread_components_are_zero", "v 1 x\n" + kRecords + "f 1/1/1 1/1/1 1/1/1\n", true, 3, loaded(3),
     [](const Loaded& r) { EXPECT_EQ(r.positions[0], vec4(1, 0, 0, 1)); }},
    {"keyword_of_200_characters", std::string(200, 'k') + " v 1 2 3\n" + kRecords + kFace, true, 3, loaded(3),
     [](const Loaded& r) { EXPECT_EQ(r.positions[0], vec4(0, 0, 0, 1)); }},
    {"face_of_positions_only", kRecords + "f 1 2 3\n", false, 0, kParserMessage, {}},
    {"face_of_position_texture_pairs", kRecords + "f 1/1 2/1 3/1\n", false, 0, kParserMessage, {}},
    {"face_of_position_normal_pairs", kRecords + "f 1//1 2//1 3//1\n", false, 0, kParserMessage, {}},
    {"face_ending_the_file_early", kRecords + "f 1/1/1 2/1/1", false, 0, kParserMessage, {}},
    {"refusal_after_good_faces_appends_nothing", kRecords + kFace + kFace + "f 1 2 3\n", false, 0,
     kParserMessage, {}},
};

class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, Reads)
{
    const ReaderCase& c = GetParam();
    const Loaded r = load_text(c.text);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.output, c.output);
    ASSERT_EQ(r.positions.size(), c.corners);
    ASSERT_EQ(r.uvs.size(), c.corners);
    ASSERT_EQ(r.normals.size(), c.corners);
    if (c.check)
        c.check(r);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Reader, AppendsAfterWhatTheArraysHeld)
{
    const Loaded r = load_text(kRecords + kFace, 2);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.output, loaded(5));
    ASSERT_EQ(r.positions.size(), 5u);
    EXPECT_EQ(r.positions[1], vec4(9.0f));
    EXPECT_EQ(r.positions[2], vec4(0, 0, 0, 1));
    EXPECT_EQ(r.uvs.size(), 5u);
    EXPECT_EQ(r.normals.size(), 5u);
}

TEST(Reader, RefusalLeavesNonEmptyArraysAsTheyWere)
{
    const Loaded r = load_text(kRecords + kFace + "f 1 2 3\n", 2);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.positions, std::vector<vec4>(2, vec4(9.0f)));
    EXPECT_EQ(r.uvs, std::vector<vec2>(2, vec2(9.0f)));
    EXPECT_EQ(r.normals, std::vector<vec3>(2, vec3(9.0f)));
}

// Every index outside the records read refuses the file, naming the file and the face.
TEST(Reader, IndicesOutsideTheRecordsRefuseTheFile)
{
    const char* faces[] = {
        "f 0/1/1 2/1/1 3/1/1",  "f 1/0/1 2/1/1 3/1/1",  "f 1/1/0 2/1/1 3/1/1",
        "f -1/1/1 2/1/1 3/1/1", "f 1/1/1 2/-1/1 3/1/1", "f 1/1/1 2/1/1 3/1/-3",
        "f 1/1/1 2/1/1 4/1/1",  "f 1/1/1 2/2/1 3/1/1",  "f 1/1/1 2/1/1 3/1/2",
        "f 1/1/1 2/1/1 2147483647/1/1",
    };
    for (const char* face : faces) {
        const std::string dir = make_temp_dir();
        const std::string path = write_file(dir, "model.obj", kRecords + kFace + face + "\n");
        const Loaded r = load_path(path);
        EXPECT_FALSE(r.ok) << face;
        EXPECT_EQ(r.output, "Face 2 of " + path + " names a record the file does not have: " + face + "\n");
        EXPECT_TRUE(r.positions.empty() && r.uvs.empty() && r.normals.empty()) << face;
    }
}

// Reading a directory fails with a read error: refused, not passed off as an empty model.
TEST(Reader, ReadErrorRefusesTheFile)
{
    const std::string dir = make_temp_dir();
    const Loaded r = load_path(dir, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.output, "Read error in " + dir + ": the file could not be read to its end\n");
    EXPECT_EQ(r.positions.size(), 1u);
}

TEST(Reader, UnopenableFileReturnsAtOnceWhenStandardInputIsAtItsEnd)
{
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    const Loaded r = load_path(make_temp_dir() + "/missing.obj");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.output, "Impossible to open the file ! Are you in the right path ? See Tutorial 1 for details\n");
    EXPECT_TRUE(r.positions.empty());
}

}  // namespace
