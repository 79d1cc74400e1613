// The reader on several threads, a file cut into ranges (obj_reader.cpp's section on
// ranges): the one-thread reading's result, arrays and messages whatever the thread
// count and wherever the ranges' boundaries fall, refusals included, and no thread
// left once a reading is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "differential_inputs.h"
#include "obj_reader.h"
#include "obj_reader_internal.h"
#include "obj_reading.h"
#include "process_threads.h"
#include "reader_seam.h"
#include "scan_readings.h"
#include "temp_files.h"

namespace {

using obj_reader_internal::Sizes;
using obj_reader_internal::stream_counters;

const std::string kCorpus = SOURCE_DIR "/tests/corpus/obj";
const std::string kRecording = SOURCE_DIR "/tests/fixtures/scan_readings.txt";

// Every file read in ranges of `range_bytes` on `threads` threads, in reads of a few
// bytes, so that a short input crosses every boundary.
Sizes in_ranges(size_t threads, uint64_t range_bytes) { return {16, 64, 32, 0, 1.0, 0, range_bytes, threads}; }

// The one-thread reading of every file.
const Sizes kOneThread = {16, 64, 32, 0, 1.0, UINT64_MAX};

std::string repeat(const std::string& s, size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// loadOBJ with the file cut into about `ranges_per_file` ranges on `reading_threads`,
// the room for its corners from the sampled estimate scaled by `estimate_share`.
size_t reading_threads = 1;
uint64_t ranges_per_file = 1;
double estimate_share = 1.0;

bool read_in_ranges(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                    std::vector<glm::vec3>& normals)
{
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    obj_reader_internal::sizes = in_ranges(reading_threads, std::max<uint64_t>(1, error ? 1 : size / ranges_per_file));
    obj_reader_internal::sizes.estimate_share = estimate_share;
    if (size > 65536) {  // reads of a few bytes for the short inputs only: a mesh's take long
        obj_reader_internal::sizes.first_read = 1024;
        obj_reader_internal::sizes.largest_read = 4096;
    }
    return loadOBJ(path, positions, uvs, normals);
}

// The differential inputs (short tricky files, a generated mesh of some megabytes, a
// mesh in each number format and layout, the fuzz corpus) with each thread count from
// 1 to 8, each file in about 13 n + 7 ranges (a few bytes each for the short ones),
// against glibc's scan functions as recorded. With an even count the room for the
// corners is reserved from a third of the estimate, and made anew at their count.
class RangesAgainstScanFunctions : public ::testing::TestWithParam<size_t> {};

TEST_P(RangesAgainstScanFunctions, ReadEveryInputAsRecorded)
{
    const RecordedReadings expected = parse_readings(read_file(kRecording));
    ASSERT_FALSE(expected.empty()) << "no readings in " << kRecording;
    const ReaderSeam seam(obj_reader_internal::sizes);
    reading_threads = GetParam();
    ranges_per_file = 13 * GetParam() + 7;
    estimate_share = GetParam() % 2 == 0 ? 1.0 / 3 : 1.0;
    const std::vector<DifferentialInput> inputs = differential_inputs(kCorpus);
    const RecordedReadings got = readings_of(inputs, read_in_ranges, readOBJ);
    const obj_reader_internal::StreamCounters work = stream_counters;

    const std::string diff = differences(got, expected);
    EXPECT_TRUE(diff.empty()) << "in ranges on " << GetParam() << " threads (got) against " << kRecording
                              << " (expected):\n"
                              << diff;
    EXPECT_GT(work.ranges, 4 * inputs.size());
    EXPECT_GT(work.ranges_read_again, 0u) << "no record crossed the first line of a range";
    if (GetParam() % 2 == 0) {
        EXPECT_GT(work.rooms_made_anew, 0u);
    }
    if (GetParam() > 1) {
        EXPECT_GT(work.threads, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, RangesAgainstScanFunctions, ::testing::Range<size_t>(1, 9),
                         [](const auto& param_info) { return "threads_" + std::to_string(param_info.param); });

// Where a line's reading depends on the lines before it: a record whose numbers or
// indices go on past the line end (after a long line's first 999 characters too),
// which a range that begins on the next line must read again; and what stays within
// its line: the tail of a line longer than fgets takes, a word longer than 127
// characters, records ended mid-line, blank lines. Each file is read with ranges of
// lengths that make every line a range's first, on three threads, against the
// one-thread reading.
struct AcrossCase {
    const char* name;
    std::string text;
    bool crosses;  // has a record that goes on past a line end
};

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n";

const AcrossCase kAcross[] = {
    {"numbers_over_lines", kTriangle + "v 1\n2\n3\nv 4 5\n6\nf 4/1/1\n5/1/1\n6/1/1\n" + kTriangle, true},
    {"face_over_lines", kTriangle + "f 1/1/1\n2/1/1\n3/1/1\nf 1/1/1 2/1/1\n3/1/1\nf 1/\n1/1 2/1/1 3/1/1\n", true},
    {"refused_after_face_over_lines", kTriangle + "f 1/1/1\n2/1/1 3/1/1\n" + kTriangle + "f 1/1/1\n2/1/1\nv 3\n", true},
    {"long_line_tail_over_lines", "# " + std::string(997, 'x') + " v 7 8\n9\n" + kTriangle, true},
    {"long_word_and_tail_over_lines", std::string(127, 'k') + std::string(999, 'm') + " v 1 2\n3\n" + kTriangle, true},
    {"long_line_tail_read_as_words",
     "# " + std::string(997, 'x') + " v 7 8 9\n# " + std::string(990, 'y') + " f 1/1/1 1/1/1 1/1/1\n" + kTriangle,
     false},
    {"long_word_split",
     std::string(127, 'k') + "v 1 2 3\n" + std::string(200, 'w') + " f 1/1/1 2/1/1 3/1/1\n" + kTriangle, false},
    {"records_ended_mid_line",
     kTriangle + "v 1 2 3 4\nvt 0.5 0.5 0.5\nf 1/1/1 2/1/1 3/1/1 4/1/1\nv 1 2 3f 1/1/1\n" + kTriangle, false},
    {"blank_lines_and_crlf", "\n\n\r\n  \t\n" + kTriangle + "\r\n\r\n\n   \nv 9 9 9\r\n\n\nf 7/1/1 1/1/1 2/1/1\r\n",
     false},
};

class RecordAcrossBoundary : public ::testing::TestWithParam<AcrossCase> {};

TEST_P(RecordAcrossBoundary, ReadsAsInOneThread)
{
    const std::string& text = GetParam().text;
    const TempDir dir;
    const std::string path = write_file(dir.path(), "model.obj", text);
    ObjReading expected;
    {
        const ReaderSeam one(kOneThread);
        expected = read_with(loadOBJ, path, 1);
    }
    // Ranges as long as each line's start is far into the file, so that the line is
    // the second range's first, and ranges of a few bytes, so that every line is one's.
    std::vector<uint64_t> lengths = {1, 2, 3, 5, 8, 13};
    for (size_t at = 1; at < text.size(); ++at)
        if (text[at - 1] == '\n')
            lengths.push_back(at);
    uint64_t again = 0;
    for (const uint64_t range : lengths) {
        const ReaderSeam seam(in_ranges(3, range));
        const ObjReading got = read_with(loadOBJ, path, 1);
        again += stream_counters.ranges_read_again;
        ASSERT_TRUE(same_reading(got, expected))
            << "ranges of " << range << " bytes: " << got.messages << " against " << expected.messages;
    }
    EXPECT_EQ(again > 0, GetParam().crosses) << again << " ranges read again";
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordAcrossBoundary, ::testing::ValuesIn(kAcross),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Refusals wherever they stand: each file has 20 000 faces of 20 bytes after its
// records, read in ranges of 4096 bytes (about a hundred) on 4 threads, with one or two
// faces replaced. The result is false, the arrays as they were, and the one line the
// one-thread reading gives.
const std::string kRecords = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nvn 0 0 1\n";
const std::string kFace = "f 1/1/1 2/1/1 3/1/1\n";
constexpr size_t kFaces = 20000;
const std::string kParserLine = "File can't be read by our simple parser :-( Try exporting with other options\n";

// The first face (0-based) whose line starts at byte `at` of the file or after it.
size_t face_from(size_t at) { return (at - kRecords.size() + kFace.size() - 1) / kFace.size(); }

// The faces with each face i (0-based) replaced by the line given.
std::string faces_with(const std::vector<std::pair<size_t, std::string>>& replaced)
{
    std::string text = kRecords + repeat(kFace, kFaces);
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
        text.replace(kRecords.size() + it->first * kFace.size(), kFace.size(), it->second);
    return text;
}

std::string out_of_range(size_t face, const std::string& indices)
{
    return "Face " + std::to_string(face) + " of <path> names a record the file does not have: " + indices + "\n";
}

struct RefusalCase {
    const char* name;
    std::string text;
    std::string output;  // after the "Loading" line, <path> for the file's path
};

std::string with_path(std::string text, const std::string& path)
{
    const size_t at = text.find("<path>");
    return at == std::string::npos ? text : text.replace(at, 6, path);
}

const RefusalCase kRefusals[] = {
    {"in_the_first_range", faces_with({{30, "f 1 2 3\n"}}), kParserLine},
    {"in_the_middle_of_a_range", faces_with({{face_from(10 * 4096 + 2048), "f 1/1 2/1 3/1\n"}}), kParserLine},
    {"at_a_range_start", faces_with({{face_from(11 * 4096), "f 1//1 2//1 3//1\n"}}), kParserLine},
    {"in_the_last_range", faces_with({{kFaces - 20, "f 1 2 3\n"}}), kParserLine},
    {"cut_short_at_the_end", kRecords + repeat(kFace, kFaces) + "f 1/1/1 2/1/1", kParserLine},
    {"in_two_ranges", faces_with({{5000, "f 1 2 3\n"}, {15000, "f 1/1 2/1 3/1\n"}}), kParserLine},
    {"index_in_the_middle_of_a_range", faces_with({{face_from(10 * 4096 + 2048), "f 1/1/1 2/1/1 4/1/1\n"}}),
     out_of_range(face_from(10 * 4096 + 2048) + 1, "f 1/1/1 2/1/1 4/1/1")},
    {"index_in_the_last_range", faces_with({{kFaces - 1, "f 1/1/1 0/1/1 3/1/1\n"}}),
     out_of_range(kFaces, "f 1/1/1 0/1/1 3/1/1")},
    {"first_of_two_indices", faces_with({{7000, "f 1/1/1 2/2/1 3/1/1\n"}, {9000, "f -1/1/1 2/1/1 3/1/1\n"}}),
     out_of_range(7001, "f 1/1/1 2/2/1 3/1/1")},
    {"parse_after_an_index", faces_with({{3000, "f 1/1/1 2/1/1 3/1/9\n"}, {18000, "f 1/1 2/1 3/1\n"}}), kParserLine},
};

class RefusedInRanges : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedInRanges, AsInOneThread)
{
    const RefusalCase& c = GetParam();
    const TempDir dir;
    const std::string path = write_file(dir.path(), "model.obj", c.text);
    const std::string expected = "Loading OBJ file " + path + "...\n" + with_path(c.output, path);
    ObjReading one;
    {
        const ReaderSeam seam(kOneThread);
        one = read_with(loadOBJ, path, 1);
    }
    EXPECT_EQ(one.messages, expected);
    const ReaderSeam seam({size_t(1) << 12, size_t(1) << 14, 4096, 0, 1.0, 0, 4096, 4});
    const ObjReading r = read_with(loadOBJ, path, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, expected);
    EXPECT_TRUE(same_reading(r, one));
    EXPECT_EQ(r.positions, std::vector<glm::vec4>(1, glm::vec4(7.0f)));
    EXPECT_GT(stream_counters.ranges, 90u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedInRanges, ::testing::ValuesIn(kRefusals),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// After a reading on eight threads the process has the threads it had before, and
// had more while it read (counted at a read of the file, on a reading thread).
TEST(ReaderInRanges, LeavesNoThreadBehind)
{
    const TempDir dir;
    const std::string path = write_file(dir.path(), "model.obj", kRecords + repeat(kFace, kFaces));
    const ReaderSeam seam({size_t(1) << 12, size_t(1) << 14, 4096, 0, 1.0, 0, 4096, 8});
    ASSERT_TRUE(read_with(loadOBJ, path).ok);  // whatever the system starts once for threads, started
    const size_t before = settled_process_threads();
    if (before == 0)
        GTEST_SKIP() << "this system does not say how many threads a process has";
    static std::atomic<size_t> during{0};
    during = 0;
    obj_reader_internal::after_read = [](uint64_t reads) {
        if (reads == 40)
            during = process_threads();
    };
    stream_counters = {};
    const ObjReading r = read_with(loadOBJ, path);
    EXPECT_TRUE(r.ok) << r.messages;
    EXPECT_EQ(r.positions.size(), 3 * kFaces);
    EXPECT_GT(stream_counters.threads, 1u);
    EXPECT_GT(during.load(), before);
    EXPECT_EQ(settled_process_threads(), before);
}

// SPOTSCENE_READ_THREADS: 1 keeps the one-thread reading, a count reads on that many
// threads, anything else leaves the count to the machine; a program's obj_read_threads
// bounds it, and at 1 (the viewer's) keeps every reading on the calling thread whatever
// is asked. Each case reads a file of 4 MB (four ranges of the reader's own size or
// more).
void set_variable(const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// The threads that read at once (0 for the one-thread reading), between `least` and
// `most`; kMachine for the machine's hardware threads, at most 16 (fewer than 3: the
// one-thread reading).
constexpr uint64_t kMachine = UINT64_MAX;

struct VariableCase {
    const char* name;
    const char* value;
    uint64_t least, most;
    unsigned program = 0;  // obj_read_threads
};

const VariableCase kVariables[] = {
    {"one", "1", 0, 0},
    {"three", "3", 3, 3},
    {"many", "1000", 4, 16},  // the reader's most
    {"zero", "0", kMachine, kMachine},
    {"word", "four", kMachine, kMachine},
    {"unset", nullptr, kMachine, kMachine},
    {"viewer_asked_for_eight", "8", 0, 0, 1},
    {"viewer_unset", nullptr, 0, 0, 1},
    {"program_of_three_asked_for_more", "1000", 3, 3, 3},
};

class ReadThreadsVariable : public ::testing::TestWithParam<VariableCase> {};

TEST_P(ReadThreadsVariable, SetsTheThreads)
{
    const char* before = std::getenv("SPOTSCENE_READ_THREADS");
    const std::string saved = before ? before : "";
    const bool was_set = before != nullptr;
    const TempDir dir;
    const std::string path = write_file(dir.path(), "model.obj", kRecords + repeat(kFace, 200000));
    Sizes sizes;
    sizes.parallel_from = 0;
    const ReaderSeam seam(sizes);
    set_variable("SPOTSCENE_READ_THREADS", GetParam().value);
    obj_read_threads = GetParam().program;
    const ObjReading r = read_with(loadOBJ, path);
    obj_read_threads = 0;
    set_variable("SPOTSCENE_READ_THREADS", was_set ? saved.c_str() : nullptr);

    EXPECT_TRUE(r.ok) << r.messages;
    const uint64_t hardware = std::thread::hardware_concurrency();
    const uint64_t machine = hardware < 3 ? 0 : std::min<uint64_t>(hardware, 16);
    const uint64_t least = GetParam().least == kMachine ? std::min<uint64_t>(machine, 2) : GetParam().least;
    const uint64_t most = GetParam().most == kMachine ? machine : GetParam().most;
    EXPECT_GE(stream_counters.threads, least);
    EXPECT_LE(stream_counters.threads, most);
    EXPECT_EQ(stream_counters.ranges > 0, most > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadThreadsVariable, ::testing::ValuesIn(kVariables),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
