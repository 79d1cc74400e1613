// Small meshes written in the number formats and layouts that OBJ files have
// (tools/mesh_formats.h), for holding the reader to the scan functions and to its
// bounds on work in each of them.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "mesh_formats.h"

// A wavy grid of side x side squares, two triangles each, with its v, vt and vn
// records in `format` and faces "f a/a/a b/b/b c/c/c".
inline std::string formatted_mesh(const MeshFormat& format, int side)
{
    const std::string end = format.line_end;
    std::string text = "# grid in " + std::string(format.name) + end;
    size_t turn = 0;
    const int points = (side + 1) * (side + 1);
    for (int k = 0; k < points; ++k) {
        const double x = static_cast<double>(k % (side + 1)) / side, z = static_cast<double>(k / (side + 1)) / side;
        if (format.comments && k % 8 == 0)
            text +=
                "# " + std::string(300, '~') + end + "g part_" + std::to_string(k) + "_" + std::string(80, 'g') + end;
        append_record(text, format, turn, "v", {x * 10 - 5, 0.25 * std::sin(x * 20) * std::cos(z * 20), z * 7 - 3.5});
        append_record(text, format, turn, "vt", {x, z});
        append_record(text, format, turn, "vn", {-0.5 * std::cos(x * 20), 0.8, 0.1 * std::sin(z * 20)});
    }
    char face[256];
    for (int q = 0; q < side * side; ++q) {
        const int a = q / side * (side + 1) + q % side + 1, b = a + 1, c = a + side + 1, d = c + 1;
        std::snprintf(face, sizeof face, "f %d/%d/%d %d/%d/%d %d/%d/%d%sf %d/%d/%d %d/%d/%d %d/%d/%d%s", a, a, a, c, c,
                      c, b, b, b, end.c_str(), b, b, b, c, c, c, d, d, d, end.c_str());
        text += face;
    }
    return text;
}
