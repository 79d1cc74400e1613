// The reader against the word-by-word reading with glibc's scan functions: the same
// result, the same arrays bit for bit and the same messages, for every input of
// support/differential_inputs.cpp. The reference is glibc's readings as recorded in
// fixtures/scan_readings.txt, the same on every system; where the C library is glibc,
// a test checks that the recording still is what the scan functions read.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "differential_inputs.h"
#include "obj_reader.h"
#include "obj_reader_internal.h"
#include "reference_obj_reader.h"
#include "scan_readings.h"
#include "temp_files.h"

namespace {

const std::string kCorpus = SOURCE_DIR "/tests/corpus/obj";
const std::string kRecording = SOURCE_DIR "/tests/fixtures/scan_readings.txt";

RecordedReadings recorded()
{
    const RecordedReadings readings = parse_readings(read_file(kRecording));
    EXPECT_FALSE(readings.empty()) << "no readings in " << kRecording;
    return readings;
}

// The reader's sizes of reading, all on one thread (obj_ranges_test.cpp reads in
// ranges): the usual ones (a small file's arrays grow as they fill), the usual ones
// with every file's arrays sized from samples, the same with an estimate that falls
// short (the corner arrays grow by what the rest of the file needs), and small ones
// that make a short input cross every boundary (refills, the quick reading's stretch
// ahead).
struct SizesCase {
    const char* name;
    obj_reader_internal::Sizes sizes;
};

const SizesCase kSizes[] = {
    {"usual", {size_t(1) << 16, size_t(1) << 20, 4096, size_t(1) << 20, 1.0, UINT64_MAX}},
    {"every_file_sampled", {size_t(1) << 16, size_t(1) << 20, 4096, 0, 1.0, UINT64_MAX}},
    {"estimate_short", {size_t(1) << 16, size_t(1) << 20, 4096, 0, 0.1, UINT64_MAX}},
    {"small", {16, 64, 32, 0, 1.0, UINT64_MAX}},
};

void PrintTo(const SizesCase& c, std::ostream* out) { *out << c.name; }

class ReaderAgainstScanFunctions : public ::testing::TestWithParam<SizesCase> {};

TEST_P(ReaderAgainstScanFunctions, ReadEveryInputAsRecorded)
{
    const RecordedReadings expected = recorded();
    const obj_reader_internal::Sizes saved = obj_reader_internal::sizes;
    obj_reader_internal::sizes = GetParam().sizes;
    const RecordedReadings got = readings_of(differential_inputs(kCorpus), loadOBJ, readOBJ);
    obj_reader_internal::sizes = saved;
    const std::string diff = differences(got, expected);
    EXPECT_TRUE(diff.empty()) << "the reader (got) against glibc's scan functions as recorded in " << kRecording
                              << " (expected):\n"
                              << diff;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReaderAgainstScanFunctions, ::testing::ValuesIn(kSizes),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The recording is glibc's reading of today's inputs (and only where the C library is
// glibc can that be checked: Apple's and Microsoft's scan functions read otherwise).
TEST(RecordedScanReadings, AreWhatGlibcReads)
{
#ifndef __GLIBC__
    GTEST_SKIP() << "the recording is glibc's reading; this C library's scan functions read otherwise";
#else
    const std::string diff = differences(readings_of(differential_inputs(kCorpus), scanOBJ, scanOBJStream), recorded());
    EXPECT_TRUE(diff.empty()) << "glibc's scan functions (got) against " << kRecording
                              << " (expected); after changing the inputs, record them again with "
                                 "`make scan-readings`:\n"
                              << diff;
#endif
}

// The fixture's format keeps every byte of a reading's messages and every field.
TEST(RecordedScanReadings, FormatReadsBackAsWritten)
{
    const RecordedReadings readings = {
        {"input0 file", {true, 1, 0x0123456789abcdefu, "Loading OBJ file <path>...\nModel loaded\n"}},
        {"corpus/odd.obj stream", {false, 0, 0xfedcba9876543210u, "tab\there \\ back\x01\x7f\xff\n"}},
    };
    EXPECT_EQ(differences(parse_readings(format_readings(readings)), readings), "");
    std::string crlf = format_readings(readings);
    for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
        crlf.insert(at, "\r");
    EXPECT_EQ(differences(parse_readings("# a comment\n" + crlf), readings), "");
    EXPECT_NE(differences(parse_readings(format_readings(readings)), {{"input0 file", {}}}), "");
}

}  // namespace
