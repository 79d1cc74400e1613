#include "differential_inputs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "mesh_formats.h"
#include "obj_formats.h"
#include "temp_files.h"

namespace {

const std::string kTriangle = "vt 0.25 0.75\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n";

// Three positions written with `a`, `b` and `c` as numbers, and one face on them.
std::string numbers(const std::string& a, const std::string& b, const std::string& c)
{
    return "v " + a + " " + b + " " + c + "\nv " + c + " " + a + " " + b + "\nv " + b + " " + c + " " + a + "\n" +
           kTriangle;
}

// A literal's bytes, NULs included.
template <size_t N>
std::string bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

// `count` positions, texture coordinates and normals written as "%.6f" writes them.
std::string records(int count)
{
    std::string text;
    char line[128];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\nvt %.6f %.6f\nvn %.4f %.4f %.4f\n", i * 0.37 - 20,
                      -i * 0.011, i * 1.5, i * 0.001, 1 - i * 0.002, 0.6, -0.8, i * 0.0001);
        text += line;
    }
    return text;
}

// Records, comment lines and then `last`, `size` bytes in all: a file of a whole number
// of pages ends at a page's end.
std::string of_size(size_t size, const std::string& last)
{
    std::string text = records(3) + "f 1/1/1 2/2/2 3/3/3\n";
    while (text.size() + last.size() + 102 < size)  // leaves 2 to 102 bytes for the last comment
        text += "# " + std::string(97, '-') + "\n";
    text += "#" + std::string(size - text.size() - last.size() - 2, ' ') + "\n";
    return text + last;
}

const std::vector<std::string> kTricky = {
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
    // The quick reading's shapes and their boundaries.
    numbers("0.123456", "-0.123456", "9.999999"),
    numbers("0.1234567", "-1.2345678", "1.23456789"),
    numbers("12.345678", "123.456789", "-1234567.5"),
    numbers("12345678", "123456789", "1234567890"),
    numbers("1234567.1234567", "9999999.9999999", "0.0000001"),
    numbers("12345678.1234567", "1234567.12345678", "99999999.99999999"),
    numbers("16777216.1", "16777217.0", "33554433.5"),
    numbers("+0.500000", "-0.000000", "+.5"),
    numbers("0001.000000", "-00.5", "00000000.1"),
    numbers("1.5e3", "1.500000e-3", "1.0E+2"),
    numbers("1.0000", "-0.9999", "0.0001"),
    numbers("1.000000", "2.000000", "3.000000-"),
    numbers("5.", "-5.", "5.e1"),
    numbers("0.3333333", "0.1000001", "8.589973e9"),
    records(120) + "f 9/9/9 10/10/10 99/99/99\nf 100/100/100 100/100/100 100/100/100\nf 1/1/1 1/1/1 1/1/1\n"
                   "f 100/100/100 99/99/99 9/9/9\nf 010/010/010 020/020/020 030/030/030\n",
    records(12) + "f 1/1/1  2/2/2 3/3/3\nf\t1/1/1\t2/2/2\t3/3/3\nf 1/1/1 2/2/2 3/3/3  \nf 1/ 1/1 2/2/2 3/3/3\n",
    records(12) + "f 0000001/0000001/0000001 0000002/0000002/0000002 0000003/0000003/0000003\n"
                  "f 00000001/1/1 2/2/2 3/3/3\nf 1/1/1 2/2/2 3/3/00000003\n",
    records(12) + "f 1/1/1 2/2/2 3/3/3\nf 11/11/11 12/12/12 1/1/1\nf 11/11/11 12/12/12 13/1/1\n",
    records(12) + "f 1/1/1 2/2/2 3/3/3\nf +1/1/1 2/2/2 3/3/3\nf 1/1/1 2/2/2 3/3/3x\n",
    records(120) + "f 1/10/100 2/20/110 3/30/120\nf 4/40/101 5/50/111 6/60/119\nf 4/40/101 5/50/111 6/60/19\n"
                   "f 4/40/101 5/50/111 6/60/190\nf 4/40/101 5/50/111 6/60/\n",
    records(120) + "f 7/70/107 8/80/108 9/90/109\nf 7/70/107 8/80/108 9/90/109 \nf 7/70/107 8/80/108 9/90/109\r\n"
                   "f 7/70/107 8/80/108 9/90/109f 1/1/1 1/1/1 1/1/1\n",
    "v 0.100000 0.200000 0.300000\r\nv 0.400000 0.500000 0.600000\r\nv 0.700000 0.800000 0.900000\r\n"
    "vt 0.500000 0.250000\r\nvn 0.0000 0.0000 1.0000\r\nf 1/1/1 2/1/1 3/1/1\r\n",
    records(3) + "f 1/1/1 2/2/2 3/3/3\nv 1 2 3",
    records(3) + "f 1/1/1 2/2/2 3/3/3\nvt 0.500000 0.250000",
    records(3) + "f 1/1/1 2/2/2 3/3/3",
    records(3) + "f 1/1/1 2/2/2 3/3/3\nf 1/1/1 2/2/2 3/3/",
    records(3) + bytes("v 1.000000\0 2 3\nf 1/1/1 2/1/1 3/1/1\0\nf 1/1/1\0 2/1/1 3/1/1\n"),
    records(3) + bytes("f 1/1/1 2/2/2 3/3/3\n\0f 1/1/1 2/2/2 3/3/3\nv 0.5\0\060 1 2\n"),
    records(3) + "# " + std::string(2000, '#') + "\nf 1/1/1 2/2/2 3/3/3\n" + records(2) + "f 4/4/4 5/5/5 1/1/1\n",
    of_size(8192, "v 1.000000 2.000000 3.000000"),
    of_size(8192, "f 1/1/1 2/2/2 3/3/3"),
    of_size(4096 * 3, "vt 0.500000 0.2500000"),
    // Fixed shapes of seven and eight decimals, and the round-trip forms and exponents
    // the quick reading takes, and their boundaries.
    numbers("1.12345678", "-1.1234567", "1.123456789"),
    numbers("9.99999999", "-0.00000001", "1.00000000x"),
    numbers("0.50000003", "0.99999997", "16777216.5"),
    "v 1.00000000 2.00000000 3.0000000\nv 4.00000000 -5.00000000 6.000000000\nv 7.12345678 8.1234567 9.12345678\n"
    "v 1.00000001 -1.00000001 1.0000000e1\n" + kTriangle,
    numbers("1.500000e+00", "-2.250000E-03", "7.006492e-46"),
    numbers("9.999999e+37", "3.402823e+38", "3.402824e+38"),
    numbers("1.175494e-38", "1.0e+100", "1.000000e+0"),
    numbers("1.000000e+022", "1.234567e-023", "5.000000e+000x"),
    numbers("-4.98585606", "0.00707100006", "1.23456789e-05"),
    numbers("0.10000000000000001", "-3.4028234663852886e+38", "1.1754943508222875e-38"),
    numbers("16777217e0", "1.6777217e7", "0.16777217e8"),
    numbers("33554435e0", "3.3554433e7", "8388608.5"),
    numbers("1.00000006e0", "1.0000000596046448", "0.99999997"),
    numbers("1.000000059604645", "1.000000059604644", "-1000000059604645e-15"),
    numbers("0.5000000298023224", "0.500000029802322", "2.000000119209290"),
    numbers("1234567890123456789", "12345678901234567890", "1234567890.123456789"),
    numbers("0.0000000000000000001234", "1234567890123456789.5", "9007199254740993"),
    numbers("1e22", "1e-22", "1e23"),
    numbers("1e-23", "4.5e22", "123456789e-30"),
    numbers("1.5E+3", "2.5e-0", "1e0000"),
    numbers("1e1234", "1e-1234", "1e12345"),
    numbers("1.e5", "-.5e1", "5e"),
    numbers("-0e5", "0.000e-3", "-0.0000000000"),
    numbers("3.40282357e38", "3.4028236e38", "-3.40282347e+38"),
    numbers("1.4e-45", "1.17549421e-38", "7.00649232e-46"),
    numbers("1.17549435e-38", "1.1754942e-38", "2.3509886e-38"),
    numbers("1e+", "1e-x", "1ee5"),
    numbers("1.5e3.5", "1e5e", "0.5e+-1"),
    // Decimals of fourteen to 21 and more digits, truncated where the quick reading
    // keeps fourteen, a middle between two floats written out in full, single digits.
    numbers("1.123456789012345678901", "-9.999999999999999999999", "1.1234567890123456789012"),
    numbers("8.000000476837158203125", "1.000000059604644775390", "8.000000476837158203124e-01"),
    numbers("7", "+0", "-0"),
    numbers("7x", "-9e", "5.00000000000000x"),
};

// A mesh of some megabytes, as exporters write them but with a few irregular records
// among the faces: the file is read in several windows and its arrays are sized
// from samples.
std::string generated_mesh()
{
    std::string text = "# generated\nmtllib mesh.mtl\no mesh\n" + records(20000) + "usemtl stone\ns 1\n";
    uint32_t state = 12345;
    auto next = [&](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return 1 + (state >> 8) % range;
    };
    char face[128];
    uint32_t i[9];
    for (int f = 0; f < 200000; ++f) {
        const uint32_t range = f % 1000 < 500 ? 9 : f % 1000 < 900 ? 20000 : 99;
        for (uint32_t& index : i)  // in order: the same text from every compiler
            index = next(range);
        std::snprintf(face, sizeof face, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", i[0], i[1], i[2], i[3], i[4], i[5], i[6],
                      i[7], i[8]);
        text += face;
        if (f % 50000 == 49999)
            text += "v 1.5e3 -2 .25\r\nvt 0.1234567 0.5\nvn 0 1 0\n# a comment\n";
    }
    return text;
}

}  // namespace

std::vector<DifferentialInput> differential_inputs(const std::string& corpus_dir)
{
    std::vector<DifferentialInput> inputs;
    for (size_t i = 0; i < kTricky.size(); ++i)
        inputs.push_back({"input" + std::to_string(i), kTricky[i]});
    inputs.push_back({"generated_mesh", generated_mesh()});
    for (const MeshFormat& format : mesh_formats())
        inputs.push_back({std::string("format/") + format.name, formatted_mesh(format, 40)});
    std::vector<std::string> corpus;
    for (const auto& entry : std::filesystem::directory_iterator(corpus_dir))
        corpus.push_back(entry.path().filename().generic_string());
    std::sort(corpus.begin(), corpus.end());
    for (const std::string& name : corpus)
        inputs.push_back({"corpus/" + name, read_file(corpus_dir + "/" + name)});
    return inputs;
}
