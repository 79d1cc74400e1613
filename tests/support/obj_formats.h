// Small meshes written in the number formats and layouts that OBJ files have, for
// holding the reader to the scan functions and to its bounds on work in each of them.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

struct ObjFormat {
    const char* name;
    std::vector<const char*> numbers;  // printf formats, used in turn number after number
    const char* line_end;
    bool comments;  // long comment and group lines between the records
};

inline const std::vector<ObjFormat>& obj_formats()
{
    static const std::vector<ObjFormat> all = {
        {"six_decimals", {"%.6f"}, "\n", false},
        {"four_decimals", {"%.4f"}, "\n", false},
        {"eight_decimals", {"%.8f"}, "\n", false},
        {"round_trip_9g", {"%.9g"}, "\n", false},
        {"round_trip_17g", {"%.17g"}, "\n", false},
        {"exponents", {"%e"}, "\n", false},
        {"exponents_short", {"%.3E"}, "\n", false},
        {"integers", {"%.0f"}, "\n", false},
        {"mixed_widths", {"%.6f", "%.9g", "%.3f", "%g", "%.8f", "%.2e", "%.0f"}, "\n", false},
        {"crlf", {"%.6f"}, "\r\n", false},
        {"comments_and_groups", {"%.6f"}, "\n", true},
        {"bare_records", {}, "\n", false},  // "v", "vt" and "vn" with no numbers
    };
    return all;
}

// A wavy grid of side x side squares, two triangles each, with its v, vt and vn
// records in `format` and faces "f a/a/a b/b/b c/c/c". Integers are the grid's
// coordinates scaled by 1000.
inline std::string formatted_mesh(const ObjFormat& format, int side)
{
    std::string text = "# grid in " + std::string(format.name) + format.line_end;
    size_t turn = 0;
    char number[64];
    auto put = [&](double value) {
        if (format.numbers.empty())
            return;
        const char* f = format.numbers[turn++ % format.numbers.size()];
        std::snprintf(number, sizeof number, f, std::string(f) == "%.0f" ? value * 1000 : value);
        text += ' ';
        text += number;
    };
    auto record = [&](const char* keyword, const double* values, int count) {
        text += keyword;
        for (int i = 0; i < count; ++i)
            put(values[i]);
        text += format.line_end;
    };
    const int points = (side + 1) * (side + 1);
    for (int k = 0; k < points; ++k) {
        const double x = static_cast<double>(k % (side + 1)) / side, z = static_cast<double>(k / (side + 1)) / side;
        const double p[3] = {x * 10 - 5, 0.25 * std::sin(x * 20) * std::cos(z * 20), z * 7 - 3.5};
        const double t[2] = {x, z};
        const double n[3] = {-0.5 * std::cos(x * 20), 0.8, 0.1 * std::sin(z * 20)};
        if (format.comments && k % 8 == 0)
            text += "# " + std::string(300, '~') + format.line_end + "g part_" + std::to_string(k) + "_" +
                    std::string(80, 'g') + format.line_end;
        record("v", p, 3);
        record("vt", t, 2);
        record("vn", n, 3);
    }
    char face[256];
    for (int q = 0; q < side * side; ++q) {
        const int a = q / side * (side + 1) + q % side + 1, b = a + 1, c = a + side + 1, d = c + 1;
        std::snprintf(face, sizeof face, "f %d/%d/%d %d/%d/%d %d/%d/%d%sf %d/%d/%d %d/%d/%d %d/%d/%d%s", a, a, a, c, c,
                      c, b, b, b, format.line_end, b, b, b, c, c, c, d, d, d, format.line_end);
        text += face;
    }
    return text;
}
