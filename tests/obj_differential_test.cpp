// The reader against the word-by-word reading with the C library's scan functions:
// the same result, the same arrays bit for bit and the same messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "obj_reader.h"
#include "obj_reading.h"
#include "reference_obj_reader.h"
#include "temp_files.h"

namespace {

template <typename Reader>
ObjReading read_with(Reader reader, const std::string& path)
{
    ObjReading r;
    r.positions.assign(1, glm::vec4(7.0f));  // appended to, as a caller's arrays may be
    r.uvs.assign(1, glm::vec2(7.0f));
    r.normals.assign(1, glm::vec3(7.0f));
    testing::internal::CaptureStdout();
    r.ok = reader(path.c_str(), r.positions, r.uvs, r.normals);
    std::fflush(stdout);
    r.messages = testing::internal::GetCapturedStdout();
    return r;
}

void expect_same_reading(const std::string& path, const std::string& label)
{
    const ObjReading fast = read_with(loadOBJ, path);
    const ObjReading plain = read_with(scanOBJ, path);
    EXPECT_TRUE(same_reading(fast, plain)) << label << "\nreader: " << fast.ok << " " << fast.positions.size()
                                           << " " << fast.messages << "\nscan functions: " << plain.ok << " "
                                           << plain.positions.size() << " " << plain.messages;
}

const std::string kTriangle = "vt 0.25 0.75\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n";

// Three positions written with `a`, `b` and `c` as numbers, and one face on them.
std::string numbers(const std::string& a, const std::string& b, const std::string& c)
{
    return "v " + a + " " + b + " " + c + "\nv " + c + " " + a + " " + b + "\nv " + b + " " + c + " " + a + "\n" +
           kTriangle;
}

const std::vector<std::string> kInputs = {
    "",
    "\n\n   \t\r\n",
    numbers("0", "1", "2"),
    numbers("+1", ".5", "5."),
    numbers("1e", "1e+", "1e-"),
    numbers("0x1p3", "0x.8", "0X1P-2"),
    numbers("0x", "0x.p", "0xg"),
    numbers("inf", "-inf", "INFINITY"),
    numbers("nan", "-nan", "NaN(123)"),
    numbers("infix", "nab", "infinit"),
    numbers("1e39", "-1e39", "3.5e38"),
    numbers("1e-50", "-1e-50", "1e-40"),
    numbers("1234567890123456789012345678901234567890", "0.1234567890123456789012345678901234567890",
            "-9999999999999999999999999999999999999999e-40"),
    numbers("0.1", "0.2", "0.3"),
    numbers("16777217", "16777216.5", "1.00000005960464477539062500001"),
    numbers("-0", "-0.0", "+0.000000"),
    numbers("1.5.5", "-x", "- 5"),
    numbers(".", "-.", "+."),
    numbers("1e5e5", "++1", "-+1"),
    numbers("3.402823466e38", "3.4028235e38", "3.40282357e38"),
    numbers("1.17549435e-38", "1.4e-45", "7e-46"),
    numbers("00000000000000000000000000001.5", "1.500000000000000000000000000000000001", "123456.7"),
    "v 1\n2\n3\nv 4 5\n6 v 7 8 9\n" + kTriangle,
    "v1 2 3\nv 1 2 3f 1/1/1 1/1/1 1/1/1\nvt 0 0vn 0 0 1\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1f 1/1/1 1/1/1 1/1/1\n",
    "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0.25 0.75\r\nvn 0 0 1\r\nf 1/1/1 2/1/1 3/1/1\r\n",
    "# " + std::string(997, 'x') + " v 7 8 9\n" + numbers("1", "2", "3"),
    "# " + std::string(5000, 'y') + " f 1/1/1 1/1/1 1/1/1\n" + numbers("1", "2", "3"),
    std::string(200, 'k') + " v 1 2 3\n" + numbers("1", "2", "3"),
    std::string(127, 'k') + "v 1 2 3\n" + numbers("1", "2", "3"),
    std::string("v\0 1 2 3\n", 9) + numbers("1", "2", "3"),
    std::string("v") + '\0' + std::string(130, 'z') + " 4 5 6\n" + numbers("1", "2", "3"),
    "V 1 2 3\nVT 0 0\nVN 0 0 1\nvp 1 2\nF 1/1/1 1/1/1 1/1/1\n" + numbers("1", "2", "3"),
    numbers("1", "2", "3") + "v 9 9 9\nf 1/1/1 2/1/1 3/1/1 4/1/1\n",
    numbers("1", "2", "3") + "f 1 2 3\n",
    numbers("1", "2", "3") + "f 1/1 2/1 3/1\n",
    numbers("1", "2", "3") + "f 1//1 2//1 3//1\n",
    numbers("1", "2", "3") + "f 1/1/1 2/1/1",
    numbers("1", "2", "3") + "f 1/1/1 2/1/1 3/1/",
    numbers("1", "2", "3") + "f 0/1/1 2/1/1 3/1/1\n",
    numbers("1", "2", "3") + "f -1/1/1 2/1/1 3/1/1\n",
    numbers("1", "2", "3") + "f 1/1/1 2/1/1 4/1/1\n",
    numbers("1", "2", "3") + "f 4294967297/1/1 2/1/1 3/1/1\n",
    numbers("1", "2", "3") + "f 99999999999999999999/1/1 -99999999999999999999/1/1 3/1/1\n",
    numbers("1", "2", "3") + "f +1/+1/+1 2/1/1 3/1/1\n",
    numbers("1", "2", "3") + "f 1/1/1+2/1/1-3/1/1\n",
    "f 1/1/1 2/1/1 3/1/1\n" + numbers("1", "2", "3"),
    "f 1/1/1 2/1/1 3/1/1\nf 9/1/1 2/1/1 3/1/1\n" + numbers("1", "2", "3"),
    numbers("1", "2", "3") + "f 1/1/1 2/1/1 3/1/1 x\nf 3/1/1 2/1/1 1/1/1\n" + "f 1/1/1 2/1/1 3/1/1\n",
};

TEST(ReaderAgainstScanFunctions, AgreeOnTrickyInputs)
{
    const std::string dir = make_temp_dir();
    for (size_t i = 0; i < kInputs.size(); ++i) {
        const std::string path = write_file(dir, "input" + std::to_string(i) + ".obj", kInputs[i]);
        expect_same_reading(path, "input " + std::to_string(i) + ": " + kInputs[i].substr(0, 200));
    }
}

// Every seed of the fuzz corpus too.
TEST(ReaderAgainstScanFunctions, AgreeOnTheFuzzCorpus)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR "/tests/corpus/obj")) {
        const std::string path = entry.path().generic_string();
        expect_same_reading(path, path);
        ++files;
    }
    EXPECT_GE(files, 10);
}

}  // namespace
