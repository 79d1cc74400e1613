#include <gtest/gtest.h>

#ifdef __linux__
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <fast_float/fast_float.h>

#include "address_sanitizer.h"
#include "mesh_formats.h"
#include "null_device.h"
#include "obj_formats.h"
#include "obj_reader.h"
#include "obj_reader_internal.h"
#include "obj_reading.h"
#include "reader_seam.h"
#include "reference_obj_reader.h"
#include "temp_files.h"

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// The reading of the file and what it printed after its "Loading" line.
struct Loaded {
    ObjReading r;
    std::string output;
};

Loaded load_path(const std::string& path, size_t already_there = 0)
{
    Loaded l{read_with(loadOBJ, path, already_there), {}};
    const std::string first = "Loading OBJ file " + path + "...\n";
    EXPECT_EQ(l.r.messages.compare(0, first.size(), first), 0) << l.r.messages;
    l.output = l.r.messages.size() >= first.size() ? l.r.messages.substr(first.size()) : l.r.messages;
    return l;
}

Loaded load_text(const std::string& text, size_t already_there = 0)
{
    const TempDir dir;
    return load_path(write_file(dir.path(), "model.obj", text), already_there);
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
    std::function<void(const ObjReading&)> check;
};

const ReaderCase kCases[] = {
    {"twelve_faces_give_36_corners", kRecords + repeat(kFace, 12), true, 36, loaded(36), {}},
    {"empty_file", "", true, 0, loaded(0), {}},
    {"records_without_faces", kRecords + "# nothing to draw\n", true, 0, loaded(0), {}},
    {"texture_v_is_negated", kRecords + kFace, true, 3, loaded(3),
     [](const ObjReading& r) { EXPECT_EQ(r.uvs[0], vec2(0.25f, -0.75f)); }},
    {"face_before_its_records", kFace + kRecords, true, 3, loaded(3),
     [](const ObjReading& r) {
         EXPECT_EQ(r.positions[1], vec4(1, 0, 0, 1));
         EXPECT_EQ(r.normals[2], vec3(0, 0, 1));
     }},
    {"faces_before_and_after_their_records_keep_file_order",
     "v 0 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\nf 2/1/1 2/1/1 1/1/1\nf 1/1/1 1/1/1 1/1/1\nv 5 5 5\n"
     "f 2/1/1 1/1/1 2/1/1\n",
     true, 12, loaded(12),
     [](const ObjReading& r) {
         EXPECT_EQ(r.positions[2], vec4(0, 0, 0, 1));
         EXPECT_EQ(r.positions[3], vec4(5, 5, 5, 1));
         EXPECT_EQ(r.positions[6], vec4(0, 0, 0, 1));
         EXPECT_EQ(r.positions[9], vec4(5, 5, 5, 1));
         EXPECT_EQ(r.positions[10], vec4(0, 0, 0, 1));
     }},
    {"quad_keeps_its_first_triangle", kRecords + "v 1 1 0\nf 1/1/1 2/1/1 3/1/1 4/1/1\nf 4/1/1 3/1/1 2/1/1\n",
     true, 6, loaded(6),
     [](const ObjReading& r) {
         EXPECT_EQ(r.positions[2], vec4(0, 1, 0, 1));
         EXPECT_EQ(r.positions[3], vec4(1, 1, 0, 1));
     }},
    {"fourth_number_on_v_and_third_on_vt_are_skipped",
     "v 1 2 3 4\nv 5 6 7\nv 8 9 10\nvt 0.5 0.25 0.125\nvn 0 1 0\nf 1/1/1 2/1/1 3/1/1\n", true, 3, loaded(3),
     [](const ObjReading& r) {
         EXPECT_EQ(r.positions[0], vec4(1, 2, 3, 1));
         EXPECT_EQ(r.positions[1], vec4(5, 6, 7, 1));
         EXPECT_EQ(r.uvs[0], vec2(0.5f, -0.25f));
     }},
    {"v_spread_over_three_lines", "v 1\n2\n3\n" + kRecords + "f 1/1/1 1/1/1 1/1/1\n", true, 3, loaded(3),
     [](const ObjReading& r) { EXPECT_EQ(r.positions[0], vec4(1, 2, 3, 1)); }},
    {"crlf_reads_like_lf", "# made on Windows\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0.25 0.75\r\nvn 0 0 1\r\n"
                           "f 1/1/1 2/1/1 3/1/1\r\n",
     true, 3, loaded(3),
     [](const ObjReading& r) {
         EXPECT_EQ(r.positions[1], vec4(1, 0, 0, 1));
         EXPECT_EQ(r.uvs[2], vec2(0.25f, -0.75f));
     }},
    {"long_unrecognised_line_reads_its_tail_as_words",
     "# " + std::string(997, 'x') + " v 7 8 9\nvt 0 0\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n", true, 3, loaded(3),
     [](const ObjReading& r) { EXPECT_EQ(r.positions[0], vec4(7, 8, 9, 1)); }},
    {"keywords_match_case_sensitively", "V 1 2 3\nVT 0 0\nVN 0 0 1\nvp 0.5 0.5\nF 1/1/1 1/1/1 1/1/1\n", true, 0,
     loaded(0), {}},
    {"unread_components_are_zero", "v 1 x\n" + kRecords + "f 1/1/1 1/1/1 1/1/1\n", true, 3, loaded(3),
     [](const ObjReading& r) { EXPECT_EQ(r.positions[0], vec4(1, 0, 0, 1)); }},
    {"keyword_of_200_characters", std::string(200, 'k') + " v 1 2 3\n" + kRecords + kFace, true, 3, loaded(3),
     [](const ObjReading& r) { EXPECT_EQ(r.positions[0], vec4(0, 0, 0, 1)); }},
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
    const Loaded l = load_text(c.text);
    const ObjReading& r = l.r;
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(l.output, c.output);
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
    const Loaded l = load_text(kRecords + kFace, 2);
    const ObjReading& r = l.r;
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(l.output, loaded(5));
    ASSERT_EQ(r.positions.size(), 5u);
    EXPECT_EQ(r.positions[1], vec4(7.0f));
    EXPECT_EQ(r.positions[2], vec4(0, 0, 0, 1));
    EXPECT_EQ(r.uvs.size(), 5u);
    EXPECT_EQ(r.normals.size(), 5u);
}

TEST(Reader, RefusalLeavesNonEmptyArraysAsTheyWere)
{
    const ObjReading r = load_text(kRecords + kFace + "f 1 2 3\n", 2).r;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.positions, std::vector<vec4>(2, vec4(7.0f)));
    EXPECT_EQ(r.uvs, std::vector<vec2>(2, vec2(7.0f)));
    EXPECT_EQ(r.normals, std::vector<vec3>(2, vec3(7.0f)));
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
        const TempDir dir;
        const std::string path = write_file(dir.path(), "model.obj", kRecords + kFace + face + "\n");
        const Loaded l = load_path(path);
        EXPECT_FALSE(l.r.ok) << face;
        EXPECT_EQ(l.output, "Face 2 of " + path + " names a record the file does not have: " + face + "\n");
        EXPECT_TRUE(l.r.positions.empty() && l.r.uvs.empty() && l.r.normals.empty()) << face;
    }
}

// Reading a directory fails with a read error: refused, not passed off as an empty model.
TEST(Reader, ReadErrorRefusesTheFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "a directory cannot be opened as a file on Windows";
#else
    const TempDir dir;
    const Loaded l = load_path(dir.path(), 1);
    EXPECT_FALSE(l.r.ok);
    EXPECT_EQ(l.output, "Read error in " + dir.path() + ": the file could not be read to its end\n");
    EXPECT_EQ(l.r.positions.size(), 1u);
#endif
}

TEST(Reader, UnopenableFileReturnsAtOnceWhenStandardInputIsAtItsEnd)
{
    ASSERT_NE(std::freopen(kNullDevice, "r", stdin), nullptr);
    const TempDir dir;
    const Loaded l = load_path(dir.path() + "/missing.obj");
    EXPECT_FALSE(l.r.ok);
    EXPECT_EQ(l.output, "Impossible to open the file ! Are you in the right path ? See Tutorial 1 for details\n");
    EXPECT_TRUE(l.r.positions.empty());
}

// A long word read from a stream costs work linear in its length: the buffer grows
// geometrically and each refill reads at least as much as it keeps, so the bytes copied
// to keep the word in one piece stay within twice the input. Reads of 4 KiB make a
// quadratic growth show at once (a 4 MiB word would copy some 2 TB).
struct LongWordCase {
    const char* name;
    std::string text;
};

const size_t kLong = size_t(1) << 22;

const LongWordCase kLongWords[] = {
    {"number", "v 1." + std::string(kLong, '0') + "1 2 3\n" + kRecords + "f 1/1/1 1/1/1 1/1/1\n"},
    {"index", kRecords + "f " + std::string(kLong, '0') + "1/1/1 2/1/1 3/1/1\n"},
    {"exponent", "v 1e" + std::string(kLong, '0') + "1 2 3\n" + kRecords + "f 1/1/1 1/1/1 1/1/1\n"},
};

class LongWord : public ::testing::TestWithParam<LongWordCase> {};

TEST_P(LongWord, CostsLinearWork)
{
    const std::string& text = GetParam().text;
    const obj_reader_internal::Sizes saved = obj_reader_internal::sizes;
    obj_reader_internal::sizes = {4096, 4096, 4096, size_t(1) << 20, 1.0, UINT64_MAX};  // on one thread
    obj_reader_internal::stream_counters = {};
    const ObjReading fast = read_stream_with(readOBJ, text, "long.obj");
    const obj_reader_internal::StreamCounters work = obj_reader_internal::stream_counters;
    obj_reader_internal::sizes = saved;

#ifdef __GLIBC__  // the reading the reader is held to is glibc's
    EXPECT_TRUE(same_reading(fast, read_stream_with(scanOBJStream, text, "long.obj"))) << fast.messages;
#endif
    EXPECT_TRUE(fast.ok) << fast.messages;
    EXPECT_EQ(fast.positions.size(), 3u);
    EXPECT_LE(work.bytes_moved, 2 * text.size());
    EXPECT_LE(work.growths, static_cast<uint64_t>(std::log2(static_cast<double>(text.size()) / 4096.0)) + 2);
    EXPECT_GE(work.growths, 5u);  // the word did make the buffer grow
}

INSTANTIATE_TEST_SUITE_P(Cases, LongWord, ::testing::ValuesIn(kLongWords),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

const size_t kMiB = size_t(1) << 20;

// A mesh of at least `bytes` in the format.
std::string mesh_of_size(const MeshFormat& format, size_t bytes)
{
    std::string text;
    for (int side = 100; text.size() < bytes; side += 40)
        text = formatted_mesh(format, side);
    return text;
}

// Whatever the numbers look like, the file is read a window at a time and the calls
// about the arrays' pages come once per stretch of corners: a record left to the exact
// scans costs no call to the system (one call per such record once made a 2000-fold
// cliff on files of "%.9g" numbers).
class WorkPerMiB : public ::testing::TestWithParam<MeshFormat> {};

TEST_P(WorkPerMiB, StaysBoundedWhateverTheNumberFormat)
{
    const std::string text = mesh_of_size(GetParam(), 2 * kMiB);
    const TempDir dir;
    const std::string path = write_file(dir.path(), "mesh.obj", text);
    const ReaderSeam seam({size_t(1) << 16, size_t(1) << 18, 4096, 0, 1.0, UINT64_MAX});  // on one thread
    const Loaded l = load_path(path);
    const obj_reader_internal::StreamCounters work = obj_reader_internal::stream_counters;

    EXPECT_TRUE(l.r.ok) << l.output;
    const double mib = static_cast<double>(text.size()) / static_cast<double>(kMiB);
    EXPECT_GE(static_cast<double>(work.reads), mib * 2);  // reads of 512 KiB at most
    EXPECT_LE(static_cast<double>(work.reads), mib * 4 + 4);
    EXPECT_LE(static_cast<double>(work.advice), mib * 32 + 8);
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkPerMiB, ::testing::ValuesIn(mesh_formats()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Numbers of one whole digit and `decimals` decimals, as the quick reading takes them
// at fixed offsets, each held to fast_float's exact reading of the same text: random
// digits, with and without an exponent, and the middles between two floats printed
// to that many decimals, which land within a digit of the middle (or on it, where
// the middle has so few decimals), where the rounding must still come out right.
class QuickDecimals : public ::testing::TestWithParam<int> {};

std::vector<std::string> decimal_texts(int decimals)
{
    std::mt19937 random(static_cast<unsigned>(decimals));
    std::uniform_int_distribution<int> digit(0, 9), exponent(-30, 30);
    std::uniform_real_distribution<float> unit(0.0f, 10.0f);
    std::vector<std::string> texts;
    char text[64];
    for (int i = 0; i < 2000; ++i) {
        std::string digits = std::to_string(digit(random)) + ".";
        for (int d = 0; d < decimals; ++d)
            digits += static_cast<char>('0' + digit(random));
        const char* sign = i % 3 == 0 ? "-" : i % 3 == 1 ? "" : "+";
        texts.push_back(sign + digits);
        std::snprintf(text, sizeof text, "%s%se%+03d", sign, digits.c_str(), exponent(random));
        texts.push_back(text);
        const float plain = unit(random);
        const double middle = (double(plain) + double(std::nextafter(plain, 20.0f))) / 2;
        std::snprintf(text, sizeof text, "%s%.*f", sign, decimals, middle);
        texts.push_back(text);
        const float scaled = plain * std::pow(10.0f, static_cast<float>(exponent(random)));
        std::snprintf(text, sizeof text, "%s%.*e", sign, decimals,
                      (double(scaled) + double(std::nextafter(scaled, 2 * scaled))) / 2);
        texts.push_back(text);
    }
    return texts;
}

TEST_P(QuickDecimals, AreTheNearestFloats)
{
    const std::vector<std::string> texts = decimal_texts(GetParam());
    std::string file = "vt 0 0\nvn 0 0 1\n";
    for (size_t i = 0; i + 3 <= texts.size(); i += 3) {
        const std::string face = std::to_string(i / 3 + 1) + "/1/1";
        file +=
            "v " + texts[i] + " " + texts[i + 1] + " " + texts[i + 2] + "\nf " + face + " " + face + " " + face + "\n";
    }
    const Loaded l = load_text(file);
    ASSERT_TRUE(l.r.ok) << l.output;
    ASSERT_EQ(l.r.positions.size(), texts.size() / 3 * 3);
    int wrong = 0;
    for (size_t i = 0; i < l.r.positions.size(); ++i) {
        const std::string& text = texts[i / 3 * 3 + i % 3];
        const char* from = text.c_str() + (text[0] == '+');
        float exact = 0;
        fast_float::from_chars(from, text.c_str() + text.size(), exact);
        const float got = l.r.positions[i / 3 * 3][static_cast<int>(i % 3)];
        if (std::memcmp(&got, &exact, sizeof got) != 0 && ++wrong <= 5)
            ADD_FAILURE() << text << " read as " << got << ", nearest float " << exact;
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Decimals, QuickDecimals, ::testing::Range(1, 22));

// A file changed while it is read, after the reader's second read, by the one-thread
// reading and in ranges on several threads: the model is refused with the read-error
// line, and the arrays stay as they were.
struct ChangeCase {
    const char* name;
    std::function<void(const std::string& path, const std::string& text)> change;
};

void rewrite(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
}

const ChangeCase kChanges[] = {
    {"cut_to_half", [](const std::string& path, const std::string& text) {
         std::filesystem::resize_file(path, text.size() / 2);
     }},
    {"cut_to_nothing", [](const std::string& path, const std::string&) { std::filesystem::resize_file(path, 0); }},
    {"rewritten_shorter", [](const std::string& path, const std::string&) { rewrite(path, kRecords + kFace); }},
    {"rewritten_longer", [](const std::string& path, const std::string& text) { rewrite(path, text + text); }},
    {"appended_to", [](const std::string& path, const std::string&) {
         std::FILE* f = std::fopen(path.c_str(), "ab");
         ASSERT_NE(f, nullptr);
         std::fputs(kFace.c_str(), f);
         std::fclose(f);
     }},
};

struct ReadingWay {
    const char* name;
    obj_reader_internal::Sizes sizes;
};

const ReadingWay kWays[] = {
    {"one_thread", {4096, 4096, 4096, 0}},
    {"in_ranges", {4096, 4096, 4096, 0, 1.0, 0, 8192, 4}},  // 400 kB in 50 ranges
};

class ChangedWhileRead : public ::testing::TestWithParam<std::tuple<ChangeCase, ReadingWay>> {};

TEST_P(ChangedWhileRead, IsRefusedWithTheReadErrorLine)
{
    static std::string path, text;
    static const ChangeCase* change;
    text = kRecords + repeat(kFace, 20000);
    const TempDir dir;
    path = write_file(dir.path(), "model.obj", text);
    change = &std::get<0>(GetParam());
    const ReaderSeam seam(std::get<1>(GetParam()).sizes);
    obj_reader_internal::after_read = [](uint64_t reads) {
        if (reads == 2)
            change->change(path, text);
    };
    const Loaded l = load_path(path, 1);
    EXPECT_FALSE(l.r.ok);
    EXPECT_EQ(l.output, "Read error in " + path + ": the file could not be read to its end\n");
    EXPECT_EQ(l.r.positions, std::vector<vec4>(1, vec4(7.0f)));
    if (std::string(std::get<1>(GetParam()).name) == "in_ranges") {
        EXPECT_GT(obj_reader_internal::stream_counters.threads, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedWhileRead,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::ValuesIn(kWays)),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param).name) + "_" +
                                    std::get<1>(param_info.param).name;
                         });

// When the sampled estimate of the corners falls short, the corner arrays grow by what
// the rest of the file needs, once or twice, never doubling: the most their room held
// at once (the old room of an array being moved counted until its pages are given
// back, which only Linux is asked to do) stays within 1.3 times the corners read.
struct EstimateCase {
    const char* name;
    double share;  // of the sampled estimate that the reader is given
    uint64_t most_growths;
};

const EstimateCase kEstimates[] = {
    {"sampled", 1.0, 0},
    {"five_percent_short", 0.95 * 16 / 17, 1},
    {"half", 0.5, 1},
    {"none", 0.0, 8},  // from 48 corners, at most threefold each time
};

class ShortEstimate : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(ShortEstimate, GrowsTheCornersByWhatTheRestNeeds)
{
    const std::string text = mesh_of_size(mesh_formats().front(), 3 * kMiB);
    const TempDir dir;
    const std::string path = write_file(dir.path(), "mesh.obj", text);
    const ReaderSeam seam({size_t(1) << 16, size_t(1) << 20, 4096, 0, GetParam().share, UINT64_MAX});  // one thread
    const ObjReading fast = read_with(loadOBJ, path);
    const obj_reader_internal::StreamCounters work = obj_reader_internal::stream_counters;

#ifdef __GLIBC__  // the reading the reader is held to is glibc's
    EXPECT_TRUE(same_reading(fast, read_with(scanOBJ, path))) << fast.messages;
#endif
    EXPECT_TRUE(fast.ok) << fast.messages;
    const double output = static_cast<double>(fast.positions.size() * (sizeof(vec4) + sizeof(vec2) + sizeof(vec3)));
    EXPECT_GT(output, 3.0 * kMiB);
    EXPECT_LE(work.corner_growths, GetParam().most_growths);
#ifdef __linux__
    EXPECT_LE(static_cast<double>(work.corner_bytes_peak), 1.3 * output);
#else
    EXPECT_LE(static_cast<double>(work.corner_bytes_peak), 2.3 * output);
#endif
    EXPECT_GE(static_cast<double>(work.corner_bytes_peak), output);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortEstimate, ::testing::ValuesIn(kEstimates),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Reading under a memory limit, in a fresh process whose address space may grow by a
// given room (support/limited_read_child.cpp), on one thread and on the machine's:
// a model that fits is read, one whose corners cannot fit is refused with one line,
// and the process goes on (no abort). AddressSanitizer reserves far more address
// space than any such limit, so the sanitizer build leaves these out. They run on
// Linux alone: the child's address space is read from /proc/self/status and limited
// with RLIMIT_AS, and macOS has no /proc and refuses small address-space limits,
// Windows has neither (nor fork).
#ifdef __linux__

struct Limited {
    bool exited;  // normally, not by a signal
    int code;
    std::string output;
};

// The child's environment: this process's, with SPOTSCENE_READ_THREADS set to
// `threads` (none: left out).
std::vector<std::string> child_environment(const char* threads)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SPOTSCENE_READ_THREADS=", 23) != 0)
            env.push_back(*e);
    if (threads)
        env.push_back(std::string("SPOTSCENE_READ_THREADS=") + threads);
    return env;
}

Limited load_in_limited_child(const std::string& path, size_t room, const char* threads, const std::string& output_path)
{
    const std::string room_text = std::to_string(room);
    std::vector<std::string> env = child_environment(threads);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0)
        return {true, -1, "cannot write " + output_path};
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out, STDOUT_FILENO);
        const char* argv[] = {LIMITED_READ_CHILD, path.c_str(), room_text.c_str(), nullptr};
        execve(LIMITED_READ_CHILD, const_cast<char* const*>(argv), envp.data());
        _exit(5);
    }
    close(out);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status), read_file(output_path)};
}

std::string faces(size_t count, const std::string& face) { return repeat(face, static_cast<int>(count)); }

const size_t kManyFaces = 1000000;  // 20 MB of faces, 108 MB of corners

struct MemoryCase {
    const char* name;
    std::function<std::string()> text;
    size_t room;
    int code;                                         // 0 read, 1 refused with the arrays unchanged
    std::function<std::string(const std::string&)> output;  // after the "Loading" line, for the path
};

const MemoryCase kMemoryCases[] = {
    // Sizing the arrays from the file's size alone once reserved more than this room.
    {"comments_sampled", [] { return repeat("# " + std::string(97, 'c') + "\n", 1000000); }, 250 * kMiB, 0,
     [](const std::string&) { return loaded(0); }},
    // Room for no more than a window of the file at a time (once too little to map it).
    {"comments_in_little_room", [] { return repeat("# " + std::string(97, 'c') + "\n", 1000000); }, 60 * kMiB, 0,
     [](const std::string&) { return loaded(0); }},
    {"corners_that_fit", [] { return kRecords + faces(kManyFaces, kFace); }, 400 * kMiB, 0,
     [](const std::string&) { return loaded(3 * kManyFaces); }},
    {"corners_that_cannot_fit", [] { return kRecords + faces(kManyFaces, kFace); }, 60 * kMiB, 1,
     [](const std::string& path) { return "Out of memory reading " + path + ": the model is too large\n"; }},
    // Faces waiting for their records are kept as their indices alone, so the refusal
    // that the file deserves is reached within this room.
    {"deferred_faces_then_refused",
     [] { return faces(kManyFaces, "f 1/1/1 1/1/1 1/1/1\n") + "f 9/9/9 9/9/9 9/9/9\n" + kRecords; }, 150 * kMiB, 1,
     [](const std::string& path) {
         return "Face 1000001 of " + path + " names a record the file does not have: f 9/9/9 9/9/9 9/9/9\n";
     }},
};

// SPOTSCENE_READ_THREADS for the child: 1, or none, the reader's own choice (under a
// limit on the address space, one thread: each thread's stack and room for its
// allocations would count against the limit).
struct ThreadsCase {
    const char* name;
    const char* variable;
};

const ThreadsCase kThreadsCases[] = {{"one_thread", "1"}, {"machine_threads", nullptr}};

class MemoryLimit : public ::testing::TestWithParam<std::tuple<MemoryCase, ThreadsCase>> {};

TEST_P(MemoryLimit, ReadsOrRefusesWithoutAborting)
{
#ifdef SPOTSCENE_ADDRESS_SANITIZER
    GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#endif
    const MemoryCase& c = std::get<0>(GetParam());
    const TempDir dir;
    const std::string path = write_file(dir.path(), "model.obj", c.text());
    const Limited r = load_in_limited_child(path, c.room, std::get<1>(GetParam()).variable, dir.path() + "/output.txt");
    ASSERT_TRUE(r.exited) << "killed by signal " << r.code;
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.output, "Loading OBJ file " + path + "...\n" + c.output(path));
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryLimit,
                         ::testing::Combine(::testing::ValuesIn(kMemoryCases), ::testing::ValuesIn(kThreadsCases)),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param).name) + "_" +
                                    std::get<1>(param_info.param).name;
                         });
#endif  // __linux__

}  // namespace
