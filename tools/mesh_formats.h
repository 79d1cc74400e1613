// How writers of OBJ files put their numbers and lines: the formats the reader's
// benchmark meshes (make_models --format) and its tests are written in.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

// printf formats used in turn, number after number (none: records without numbers),
// the line end, and whether long comment and group lines come between the records.
// "%.0f" writes the value scaled by 1000: integer coordinates.
struct MeshFormat {
    const char* name;
    std::vector<const char*> numbers;
    const char* line_end;
    bool comments;
};

inline const std::vector<MeshFormat>& mesh_formats()
{
    static const std::vector<MeshFormat> all = {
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
        {"bare_records", {}, "\n", false},
    };
    return all;
}

inline const MeshFormat* mesh_format_named(const std::string& name)
{
    for (const MeshFormat& f : mesh_formats())
        if (name == f.name)
            return &f;
    return nullptr;
}

// One record: the keyword and its numbers, `turn` counting the numbers written so far.
inline void append_record(std::string& text, const MeshFormat& format, size_t& turn, const char* keyword,
                          std::initializer_list<double> values)
{
    char number[64];
    text += keyword;
    for (double value : values) {
        if (format.numbers.empty())
            break;
        const char* f = format.numbers[turn++ % format.numbers.size()];
        std::snprintf(number, sizeof number, f, std::string(f) == "%.0f" ? value * 1000 : value);
        text += ' ';
        text += number;
    }
    text += format.line_end;
}
