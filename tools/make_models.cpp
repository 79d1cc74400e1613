// Writes the viewer's five OBJ models, and large meshes for the reader's benchmarks.
//
//   make_models DIR                  the five models into DIR (models/ is written this way)
//   make_models --mesh TRIANGLES FILE  a grid mesh of about TRIANGLES triangles
//   make_models --mesh TRIANGLES --exporter FILE
//                                    the same grid as modelling tools export it, and
//                                    its material library beside it (FILE's name, .mtl)
//   make_models --mesh TRIANGLES --format NAME FILE
//                                    the grid with its numbers or lines as another
//                                    writer has them (NAME one of mesh_formats.h's)
//
// A mesh's first line is a comment whose word before "triangles" is its triangle count.
//
// Every triangle winds counter-clockwise seen from outside, normals are unit length
// and point outwards, and texture coordinates run u around and v up.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mesh_formats.h"
#include "tool_cli.h"
#include "tool_files.h"

namespace {

struct V3 {
    double x, y, z;
};
struct V2 {
    double u, v;
};
struct Corner {
    V3 position;
    V2 uv;
    V3 normal;
};
using Triangle = std::vector<Corner>;  // three corners

const double kPi = 3.14159265358979323846;

V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 normalized(V3 a)
{
    const double len = std::sqrt(dot(a, a));
    return {a.x / len, a.y / len, a.z / len};
}

// Adds the triangle a, b, c, turned if needed so it winds counter-clockwise seen from
// the side its corner normals point to.
void add(std::vector<Triangle>& mesh, Corner a, Corner b, Corner c)
{
    const V3 facing = cross(sub(b.position, a.position), sub(c.position, a.position));
    const V3 outward = {a.normal.x + b.normal.x + c.normal.x, a.normal.y + b.normal.y + c.normal.y,
                        a.normal.z + b.normal.z + c.normal.z};
    if (dot(facing, outward) < 0)
        mesh.push_back({a, c, b});
    else
        mesh.push_back({a, b, c});
}

// Six decimals, with a negative zero written as zero.
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    if (s == "-0.000000")
        s = "0.000000";
    return s;
}

// An index per distinct text, in order of first use (1-based, as OBJ counts).
struct Table {
    std::map<std::string, int> index;
    std::vector<std::string> lines;
};

int index_of(Table& table, const std::string& text)
{
    auto found = table.index.find(text);
    if (found != table.index.end())
        return found->second;
    table.lines.push_back(text);
    return table.index[text] = static_cast<int>(table.lines.size());
}

std::string write_obj(const std::string& name, const std::vector<Triangle>& mesh)
{
    Table positions, uvs, normals;
    std::string faces;
    for (const Triangle& t : mesh) {
        faces += "f";
        for (const Corner& c : t) {
            const int p =
                index_of(positions, number(c.position.x) + " " + number(c.position.y) + " " + number(c.position.z));
            const int u = index_of(uvs, number(c.uv.u) + " " + number(c.uv.v));
            const int n = index_of(normals, number(c.normal.x) + " " + number(c.normal.y) + " " + number(c.normal.z));
            faces += " " + std::to_string(p) + "/" + std::to_string(u) + "/" + std::to_string(n);
        }
        faces += "\n";
    }
    std::string text = "# " + name + ": " + std::to_string(mesh.size()) + " triangles, written by tools/make_models\n";
    text += "o " + name + "\n";
    for (const std::string& line : positions.lines)
        text += "v " + line + "\n";
    for (const std::string& line : uvs.lines)
        text += "vt " + line + "\n";
    for (const std::string& line : normals.lines)
        text += "vn " + line + "\n";
    text += "s off\n" + faces;
    return text;
}

// The cube from -0.5 to 0.5 on each axis: two triangles a side.
std::vector<Triangle> cube()
{
    std::vector<Triangle> mesh;
    const V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (int sign = 1; sign >= -1; sign -= 2) {
            const V3 n = {axes[a].x * sign, axes[a].y * sign, axes[a].z * sign};
            const V3 s = axes[(a + 1) % 3];
            const V3 t = axes[(a + 2) % 3];
            Corner c[4];
            const double du[4] = {-0.5, 0.5, 0.5, -0.5};
            const double dv[4] = {-0.5, -0.5, 0.5, 0.5};
            for (int k = 0; k < 4; ++k) {
                const V3 p = {0.5 * n.x + du[k] * s.x + dv[k] * t.x, 0.5 * n.y + du[k] * s.y + dv[k] * t.y,
                              0.5 * n.z + du[k] * s.z + dv[k] * t.z};
                c[k] = {p, {du[k] + 0.5, dv[k] + 0.5}, n};
            }
            add(mesh, c[0], c[1], c[2]);
            add(mesh, c[0], c[2], c[3]);
        }
    }
    return mesh;
}

// The unit sphere: `rings` bands from pole to pole, `segments` around.
std::vector<Triangle> sphere(int rings, int segments)
{
    auto corner = [&](int ring, int segment, double u) {
        const double polar = kPi * ring / rings;
        const double around = 2 * kPi * (segment % segments) / segments;
        const V3 p = {std::sin(polar) * std::sin(around), std::cos(polar), std::sin(polar) * std::cos(around)};
        return Corner{p, {u, 1.0 - static_cast<double>(ring) / rings}, p};
    };
    std::vector<Triangle> mesh;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const double u0 = static_cast<double>(s) / segments;
            const double u1 = static_cast<double>(s + 1) / segments;
            const double mid = (u0 + u1) / 2;
            if (r == 0) {
                add(mesh, corner(0, s, mid), corner(1, s, u0), corner(1, s + 1, u1));
            } else if (r == rings - 1) {
                add(mesh, corner(r, s, u0), corner(rings, s, mid), corner(r, s + 1, u1));
            } else {
                add(mesh, corner(r, s, u0), corner(r + 1, s, u0), corner(r + 1, s + 1, u1));
                add(mesh, corner(r, s, u0), corner(r + 1, s + 1, u1), corner(r, s + 1, u1));
            }
        }
    }
    return mesh;
}

// The octahedron with its corners at distance 1 on the axes, flat-shaded.
std::vector<Triangle> octahedron()
{
    std::vector<Triangle> mesh;
    for (int sx = 1; sx >= -1; sx -= 2)
        for (int sy = 1; sy >= -1; sy -= 2)
            for (int sz = 1; sz >= -1; sz -= 2) {
                const V3 n = normalized({double(sx), double(sy), double(sz)});
                const Corner a = {{double(sx), 0, 0}, {0.0, 0.5}, n};
                const Corner b = {{0, double(sy), 0}, {0.5, sy > 0 ? 1.0 : 0.0}, n};
                const Corner c = {{0, 0, double(sz)}, {1.0, 0.5}, n};
                add(mesh, a, b, c);
            }
    return mesh;
}

// The half of the radius-1 disc in the y = 0 plane on the -z side, facing +y.
// The scene turns it half round, which lays it over the rounded front of the base.
std::vector<Triangle> half_circle(int segments)
{
    const V3 n = {0, 1, 0};
    auto rim = [&](int s) {
        const double a = kPi * s / segments;
        const V3 p = {std::cos(a), 0, -std::sin(a)};
        return Corner{p, {0.5 + p.x / 2, 0.5 - p.z / 2}, n};
    };
    std::vector<Triangle> mesh;
    const Corner centre = {{0, 0, 0}, {0.5, 0.5}, n};
    for (int s = 0; s < segments; ++s)
        add(mesh, centre, rim(s), rim(s + 1));
    return mesh;
}

// The cylinder of radius 1 about the y axis from y = -1 to 1, with both caps.
std::vector<Triangle> cylinder(int segments)
{
    auto side = [&](int s, double y) {
        const double a = 2 * kPi * (s % segments) / segments;
        const V3 n = {std::sin(a), 0, std::cos(a)};
        return Corner{{n.x, y, n.z}, {static_cast<double>(s) / segments, (y + 1) / 2}, n};
    };
    auto cap = [&](int s, double y) {
        const double a = 2 * kPi * (s % segments) / segments;
        const V3 p = {std::sin(a), y, std::cos(a)};
        return Corner{p, {0.5 + p.x / 2, 0.5 - p.z / 2}, {0, y, 0}};
    };
    std::vector<Triangle> mesh;
    for (int s = 0; s < segments; ++s) {
        add(mesh, side(s, -1), side(s + 1, -1), side(s + 1, 1));
        add(mesh, side(s, -1), side(s + 1, 1), side(s, 1));
    }
    for (double y : {1.0, -1.0}) {
        const Corner centre = {{0, y, 0}, {0.5, 0.5}, {0, y, 0}};
        for (int s = 0; s < segments; ++s)
            add(mesh, centre, cap(s, y), cap(s + 1, y));
    }
    return mesh;
}

// The benchmark meshes: a wavy grid of `side` x `side` squares, two triangles each.
struct Grid {
    long side;
    long points() const { return (side + 1) * (side + 1); }
    long triangles() const { return 2 * side * side; }
    double x(long k) const { return static_cast<double>(k % (side + 1)) / static_cast<double>(side); }
    double z(long k) const { return static_cast<double>(k / (side + 1)) / static_cast<double>(side); }
    V3 position(long k) const
    {
        return {x(k) * 10 - 5, 0.25 * std::sin(x(k) * 20) * std::cos(z(k) * 20), z(k) * 10 - 5};
    }
    V2 uv(long k) const { return {x(k), z(k)}; }
    V3 normal(long k) const
    {
        return normalized({-5 * std::cos(x(k) * 20) * std::cos(z(k) * 20) / 10, 1,
                           5 * std::sin(x(k) * 20) * std::sin(z(k) * 20) / 10});
    }
    // The three corners (0-based points) of triangle t, counter-clockwise from above.
    void corners(long t, long out[3]) const
    {
        const long a = (t / 2) / side * (side + 1) + (t / 2) % side, b = a + 1, c = a + side + 1, d = c + 1;
        const long first[3] = {a, c, b}, second[3] = {b, c, d};
        for (int i = 0; i < 3; ++i)
            out[i] = t % 2 ? second[i] : first[i];
    }
};

Grid grid_of(long triangles) { return {std::lround(std::sqrt(static_cast<double>(triangles) / 2.0))}; }

void append(std::string& text, const char* format, double a, double b, double c = 0)
{
    char line[256];
    std::snprintf(line, sizeof line, format, a, b, c);
    text += line;
}

// The generator's own layout: a comment, an object name, a smoothing group, then v, vt
// and vn lines in grid order and faces whose three indices of a corner are equal.
std::string grid_mesh(const Grid& g, const MeshFormat& format)
{
    const std::string end = format.line_end;
    std::string text = "# benchmark grid, " + std::to_string(g.triangles()) + " triangles" + end + "o grid" + end;
    size_t turn = 0;
    auto comments = [&](long k, const char* kind) {
        if (format.comments && k % 16 == 0)
            text += "# " + std::string(kind) + " " + std::to_string(k) + " " + std::string(200, '-') + end + "g " +
                    kind + "_" + std::to_string(k) + "_" + std::string(60, 'x') + end;
    };
    for (long k = 0; k < g.points(); ++k) {
        comments(k, "positions");
        append_record(text, format, turn, "v", {g.position(k).x, g.position(k).y, g.position(k).z});
    }
    for (long k = 0; k < g.points(); ++k) {
        comments(k, "uvs");
        append_record(text, format, turn, "vt", {g.uv(k).u, g.uv(k).v});
    }
    for (long k = 0; k < g.points(); ++k) {
        comments(k, "normals");
        append_record(text, format, turn, "vn", {g.normal(k).x, g.normal(k).y, g.normal(k).z});
    }
    text += "s 1" + end;
    char line[256];
    for (long t = 0; t < g.triangles(); ++t) {
        comments(t, "faces");
        long c[3];
        g.corners(t, c);
        text += "f";
        for (long k : c) {
            std::snprintf(line, sizeof line, " %ld/%ld/%ld", k + 1, k + 1, k + 1);
            text += line;
        }
        text += end;
    }
    return text;
}

// The same grid laid out as common modelling tools export it: header comments, a
// material library, an object, two groups with a material each, texture coordinates
// and normals in order of first use, normals at four decimals and shared wherever
// their text repeats, so a corner's three indices differ.
std::string exporter_mesh(const Grid& g, const std::string& mtl_name)
{
    std::vector<long> uv_of(static_cast<size_t>(g.points()), 0), normal_of(static_cast<size_t>(g.points()), 0);
    std::map<std::string, long> normal_index;
    std::string uvs, normals, faces;
    long next_uv = 0;
    char line[256];
    for (long t = 0; t < g.triangles(); ++t) {
        if (t == 0 || t == g.triangles() / 2) {
            const char* part = t == 0 ? "near" : "far";
            faces += std::string("g grid_") + part + "\nusemtl " + part + "_material\ns 1\n";
        }
        long c[3];
        g.corners(t, c);
        faces += "f";
        for (long k : c) {
            const size_t at = static_cast<size_t>(k);
            if (!uv_of[at]) {
                uv_of[at] = ++next_uv;
                append(uvs, "vt %.6f %.6f\n", g.uv(k).u, g.uv(k).v);
                std::string text;
                append(text, "vn %.4f %.4f %.4f\n", g.normal(k).x, g.normal(k).y, g.normal(k).z);
                const auto found = normal_index.emplace(text, static_cast<long>(normal_index.size()) + 1);
                if (found.second)
                    normals += text;
                normal_of[at] = found.first->second;
            }
            std::snprintf(line, sizeof line, " %ld/%ld/%ld", k + 1, uv_of[at], normal_of[at]);
            faces += line;
        }
        faces += "\n";
    }
    std::string text =
        "# " + std::to_string(g.triangles()) + " triangles, exporter layout, written by tools/make_models\n";
    text += "# one object, two groups\nmtllib " + mtl_name + "\no grid\n";
    for (long k = 0; k < g.points(); ++k)
        append(text, "v %.6f %.6f %.6f\n", g.position(k).x, g.position(k).y, g.position(k).z);
    return text + uvs + normals + faces;
}

// The material library the exporter layout names.
std::string exporter_materials()
{
    std::string text = "# materials of the exporter layout, written by tools/make_models\n";
    for (const char* part : {"near", "far"})
        text += std::string("newmtl ") + part +
                "_material\nNs 250\nKa 1 1 1\nKd 0.8 0.8 0.8\nKs 0.5 0.5 0.5\nd 1\nillum 2\n";
    return text;
}

// Each file is written whole or not at all (tool_files.cpp), so that a failed write
// leaves the model that was there.
bool write_file(const std::string& path, const std::string& text)
{
    return write_whole_output(
        path.c_str(), [&](std::FILE* file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); });
}

// The material library's name beside an OBJ file: its name with .mtl for .obj.
std::string mtl_path_for(const std::string& obj_path)
{
    const size_t stem = obj_path.size() >= 4 && obj_path.compare(obj_path.size() - 4, 4, ".obj") == 0
                            ? obj_path.size() - 4
                            : obj_path.size();
    return obj_path.substr(0, stem) + ".mtl";
}

std::string base_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

int write_mesh(long triangles, bool exporter, const MeshFormat& format, const std::string& path)
{
    const Grid g = grid_of(triangles);
    if (!exporter)
        return write_file(path, grid_mesh(g, format)) ? 0 : 1;
    const std::string mtl = mtl_path_for(path);
    return write_file(mtl, exporter_materials()) && write_file(path, exporter_mesh(g, base_name(mtl))) ? 0 : 1;
}

// A mesh's triangle count: a whole number from 1 to kMostTriangles, beyond
// which the grid's text would not fit in memory.
const long kMostTriangles = 100000000;

bool parse_triangles(const char* text, long& triangles)
{
    char* end = nullptr;
    errno = 0;
    triangles = std::strtol(text, &end, 10);
    return end != text && !*end && errno == 0 && triangles >= 1 && triangles <= kMostTriangles;
}

// make_models --mesh TRIANGLES [--exporter | --format NAME] FILE
int run_mesh(int argc, char** argv)
{
    const bool exporter = argc == 5 && std::strcmp(argv[3], "--exporter") == 0;
    const bool formatted = argc == 6 && std::strcmp(argv[3], "--format") == 0;
    if (argc != 4 && !exporter && !formatted)
        return usage_error(argc == 5 || argc == 6 ? "unknown option" : "--mesh needs TRIANGLES and FILE");
    long triangles = 0;
    if (!parse_triangles(argv[2], triangles))
        return usage_error("--mesh needs a whole number of triangles from 1 to 100000000");
    const MeshFormat* format = formatted ? mesh_format_named(argv[4]) : &mesh_formats().front();
    if (!format)
        return usage_error("--format needs one of the formats --help lists");
    return write_mesh(triangles, exporter, *format, argv[argc - 1]);
}

int run(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--mesh") == 0)
        return run_mesh(argc, argv);
    if (argc != 2)
        return usage_error("needs DIR, or --mesh");
    const std::string dir = argv[1];
    const bool ok = write_file(dir + "/unitcube.obj", write_obj("unitcube", cube())) &&
                    write_file(dir + "/sphere.obj", write_obj("sphere", sphere(24, 48))) &&
                    write_file(dir + "/octahedron.obj", write_obj("octahedron", octahedron())) &&
                    write_file(dir + "/half_circle.obj", write_obj("half_circle", half_circle(48))) &&
                    write_file(dir + "/cylinder.obj", write_obj("cylinder", cylinder(96)));
    return ok ? 0 : 1;
}

const char* const kUsage = "make_models DIR | make_models --mesh TRIANGLES [--exporter | --format NAME] FILE";
const char* const kHelp =
    "Writes the viewer's five models (unitcube, sphere, octahedron, half_circle and\n"
    "cylinder .obj) into DIR; models/ is written this way.\n"
    "  --mesh TRIANGLES FILE  a wavy grid of about TRIANGLES triangles (1 to 100000000)\n"
    "                         in the generator's own layout, for the reader's benchmarks\n"
    "  --exporter             the same grid as modelling tools export it, and its\n"
    "                         material library beside it (FILE's name, .mtl)\n"
    "  --format NAME          the grid with its numbers or lines as another writer has\n"
    "                         them, NAME one of:\n";

// The help, with the formats' names one a line.
std::string help()
{
    std::string text = kHelp;
    for (const MeshFormat& f : mesh_formats())
        text += std::string("                           ") + f.name + "\n";
    return text +
           "Each file is replaced only once it is written in full.\nExit status 0 on success, 1 on any problem.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string text = help();
    return tool_main({"make_models", kUsage, text.c_str()}, argc, argv, run);
}
