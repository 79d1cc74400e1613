// prepare_model IN.obj OUT.obj [--fit R] [--flat]
//
// Rewrites any OBJ file that tinyobjloader reads in the subset the viewer's reader
// takes: "v", "vt" and "vn" records and triangles "f a/b/c a/b/c a/b/c".
//
// Sections: options; reading and checking; texture coordinates and normals; fitting;
// writing; the report.
//
// Choices:
// - Polygons are split by tinyobjloader's own triangulation (a quad along its shorter
//   diagonal, larger polygons by ear clipping), so concave polygons come out whole.
// - The file is read twice: as polygons, to check every index and count the polygons
//   to split, then as triangles. tinyobjloader drops or misreads triangles whose
//   indices are out of range, so the check has to come first.
// - Corners without texture coordinates share one "vt 0 0". Corners without normals
//   get computed ones: per position the sum of its triangles' cross products (weighted
//   by area), or with --flat one per triangle; a zero sum gives (0, 1, 0). Normals the
//   file gives are kept.
// - --fit R moves the centre of the used positions' bounding box to the origin and
//   scales the model so that the farthest used position lies at distance R.
// - Numbers are written with "%.9g", from which every float reads back bit for bit.
// - OUT is written as OUT.partial in the same directory and renamed over OUT only
//   once it is complete, so a failure never leaves a partial OUT behind.
#include <tiny_obj_loader.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "tool_cli.h"

namespace {

const char* const kTool = "prepare_model";
const char* const kUsage = "prepare_model IN.obj OUT.obj [--fit R] [--flat]";
const char* const kHelp =
    "Rewrites IN.obj, any OBJ file, as OUT.obj in the form the viewer reads: v, vt and\n"
    "vn records and triangles \"f a/b/c a/b/c a/b/c\".\n"
    "  - polygons are split into triangles (tinyobjloader's triangulation)\n"
    "  - corners without texture coordinates get (0, 0)\n"
    "  - corners without normals get computed ones, smooth (area-weighted per\n"
    "    position) or with --flat one per face; normals the file gives are kept\n"
    "  --fit R   centre the model's bounding box on the origin and scale it so that\n"
    "            its bounding sphere about that centre has radius R\n"
    "  --flat    compute missing normals per face instead of smooth\n"
    "Groups, objects, smoothing groups and materials are left out. OUT is replaced\n"
    "only once it is written in full. Exit status 0 on success, 1 on any problem.\n";

// ---- Options ----

struct Options {
    const char* in = nullptr;
    const char* out = nullptr;
    bool fit = false;
    double radius = 1.0;
    bool flat = false;
};

// Null when the arguments make sense, otherwise what is wrong with them.
const char* parse_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--flat") == 0) {
            options.flat = true;
        } else if (std::strcmp(arg, "--fit") == 0) {
            if (++i == argc)
                return "--fit needs a radius";
            char* end = nullptr;
            options.radius = std::strtod(argv[i], &end);
            options.fit = true;
            if (end == argv[i] || *end || !std::isfinite(options.radius) || options.radius <= 0.0)
                return "--fit needs a positive radius";
        } else if (arg[0] == '-' && arg[1]) {
            return "unknown option";
        } else if (!options.in) {
            options.in = arg;
        } else if (!options.out) {
            options.out = arg;
        } else {
            return "too many files";
        }
    }
    return options.out ? nullptr : "needs IN.obj and OUT.obj";
}

// ---- Reading and checking ----

struct Corner {
    int v, vt, vn;  // 0-based; vt and vn are -1 when the file gives none
};

struct Model {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;  // as the file gives them, (u, v)
    std::vector<glm::vec3> normals;
    std::vector<Corner> corners;  // three per triangle
};

struct Counts {
    size_t faces = 0, split = 0, uvs_filled = 0, normals_computed = 0;
};

bool parse(const char* path, bool triangulate, tinyobj::ObjReader& reader)
{
    tinyobj::ObjReaderConfig config;
    config.triangulate = triangulate;
    config.vertex_color = false;
    if (reader.ParseFromFile(path, config))
        return true;
    std::string why = reader.Error();
    while (!why.empty() && (why.back() == '\n' || why.back() == '.'))
        why.pop_back();
    fail(kTool, "cannot read %s: %s", path, why.c_str());
    return false;
}

// tinyobjloader reads a missing file as an empty one and a directory as nothing.
bool readable(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file) {
        std::fgetc(file);
        const bool failed = std::ferror(file);
        const int why = errno;
        std::fclose(file);
        if (!failed)
            return true;
        errno = why;
    }
    fail(kTool, "cannot read %s: %s", path, std::strerror(errno));
    return false;
}

bool in_range(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// What a corner names that the file does not have, or null when every index is usable.
const char* missing_record(const tinyobj::index_t& c, const tinyobj::attrib_t& a)
{
    if (!in_range(c.vertex_index, a.vertices.size() / 3))
        return "a position";
    if (c.texcoord_index != -1 && !in_range(c.texcoord_index, a.texcoords.size() / 2))
        return "a texture coordinate";
    if (c.normal_index != -1 && !in_range(c.normal_index, a.normals.size() / 3))
        return "a normal";
    return nullptr;
}

// Checks every corner of every polygon, counting the faces and the polygons to split.
bool check_polygons(const char* path, const tinyobj::ObjReader& reader, Counts& counts)
{
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        size_t first = 0;
        // tinyobjloader counts a face's corners in an unsigned char up to 2.0.0rc10 (Debian
        // 12's), in an unsigned int since: with the former a longer face leaves corners over.
        for (const size_t corners : shape.mesh.num_face_vertices) {
            ++counts.faces;
            counts.split += corners > 3;
            for (size_t k = first; k < first + corners && k < shape.mesh.indices.size(); ++k) {
                if (const char* what = missing_record(shape.mesh.indices[k], reader.GetAttrib())) {
                    fail(kTool, "cannot use %s: face %zu names %s the file does not have", path, counts.faces, what);
                    return false;
                }
            }
            first += corners;
        }
        if (first != shape.mesh.indices.size()) {
            fail(kTool, "cannot use %s: a face has more than 255 corners", path);
            return false;
        }
    }
    if (counts.faces > 0)
        return true;
    fail(kTool, "cannot use %s: it has no faces, so there is nothing to draw", path);
    return false;
}

template <typename Vec>
std::vector<Vec> records(const std::vector<tinyobj::real_t>& numbers)
{
    std::vector<Vec> out(numbers.size() / Vec::length());
    for (size_t i = 0; i < out.size(); ++i)
        for (int k = 0; k < Vec::length(); ++k)
            out[i][k] = numbers[i * Vec::length() + static_cast<size_t>(k)];
    return out;
}

bool read_model(const char* path, Model& model, Counts& counts)
{
    tinyobj::ObjReader polygons, triangles;
    if (!readable(path) || !parse(path, false, polygons) || !check_polygons(path, polygons, counts) ||
        !parse(path, true, triangles))
        return false;
    const tinyobj::attrib_t& a = triangles.GetAttrib();
    model.positions = records<glm::vec3>(a.vertices);
    model.uvs = records<glm::vec2>(a.texcoords);
    model.normals = records<glm::vec3>(a.normals);
    for (const tinyobj::shape_t& shape : triangles.GetShapes())
        for (const tinyobj::index_t& c : shape.mesh.indices)
            model.corners.push_back({c.vertex_index, c.texcoord_index, c.normal_index});
    return true;
}

// ---- Texture coordinates and normals ----

void fill_uvs(Model& model, Counts& counts)
{
    const int zero = static_cast<int>(model.uvs.size());
    for (Corner& c : model.corners) {
        if (c.vt >= 0)
            continue;
        c.vt = zero;
        ++counts.uvs_filled;
    }
    if (counts.uvs_filled)
        model.uvs.push_back(glm::vec2(0.0f));
}

// Along the triangle's normal, as long as twice its area.
glm::dvec3 area_normal(const Model& model, size_t triangle)
{
    const Corner* c = &model.corners[3 * triangle];
    const glm::dvec3 a(model.positions[c[0].v]), b(model.positions[c[1].v]), d(model.positions[c[2].v]);
    return glm::cross(b - a, d - a);
}

glm::vec3 unit_or_up(glm::dvec3 n)
{
    const double length = glm::length(n);
    return length > 0.0 ? glm::vec3(n / length) : glm::vec3(0.0f, 1.0f, 0.0f);
}

void fill_normals(Model& model, bool flat, Counts& counts)
{
    const size_t triangles = model.corners.size() / 3;
    std::vector<glm::dvec3> sums(flat ? triangles : model.positions.size(), glm::dvec3(0.0));
    for (size_t t = 0; t < triangles; ++t) {
        const glm::dvec3 n = area_normal(model, t);
        for (size_t k = 0; k < 3; ++k)
            sums[flat ? t : static_cast<size_t>(model.corners[3 * t + k].v)] += n;
    }
    const int base = static_cast<int>(model.normals.size());
    for (size_t i = 0; i < model.corners.size(); ++i) {
        Corner& c = model.corners[i];
        if (c.vn >= 0)
            continue;
        c.vn = base + (flat ? static_cast<int>(i / 3) : c.v);
        ++counts.normals_computed;
    }
    if (counts.normals_computed)
        for (const glm::dvec3& sum : sums)
            model.normals.push_back(unit_or_up(sum));
}

// ---- Fitting ----

struct Fit {
    glm::dvec3 centre;
    double scale;
};

// Centres the used positions' bounding box on the origin and scales them to `radius`;
// false when the model has no size to scale.
bool fit_model(Model& model, double radius, Fit& fit)
{
    const double inf = std::numeric_limits<double>::infinity();
    glm::dvec3 low(inf), high(-inf);
    for (const Corner& c : model.corners) {
        low = glm::min(low, glm::dvec3(model.positions[c.v]));
        high = glm::max(high, glm::dvec3(model.positions[c.v]));
    }
    fit.centre = (low + high) * 0.5;
    double reach = 0.0;
    for (const Corner& c : model.corners)
        reach = std::max(reach, glm::length(glm::dvec3(model.positions[c.v]) - fit.centre));
    if (!(reach > 0.0) || !std::isfinite(reach))
        return false;
    fit.scale = radius / reach;
    for (glm::vec3& p : model.positions)
        p = glm::vec3((glm::dvec3(p) - fit.centre) * fit.scale);
    return true;
}

// ---- Writing ----

bool write_records(const Model& model, const char* source, std::FILE* file)
{
    std::fprintf(file, "# written by prepare_model from %s\n", source);
    for (const glm::vec3& p : model.positions)
        std::fprintf(file, "v %.9g %.9g %.9g\n", double(p.x), double(p.y), double(p.z));
    for (const glm::vec2& t : model.uvs)
        std::fprintf(file, "vt %.9g %.9g\n", double(t.x), double(t.y));
    for (const glm::vec3& n : model.normals)
        std::fprintf(file, "vn %.9g %.9g %.9g\n", double(n.x), double(n.y), double(n.z));
    for (size_t i = 0; i < model.corners.size(); i += 3) {
        const Corner* c = &model.corners[i];
        std::fprintf(file, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", c[0].v + 1, c[0].vt + 1, c[0].vn + 1, c[1].v + 1,
                     c[1].vt + 1, c[1].vn + 1, c[2].v + 1, c[2].vt + 1, c[2].vn + 1);
    }
    return !std::ferror(file);
}

bool write_model(const Model& model, const char* source, const char* out)
{
    const std::string partial = std::string(out) + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        fail(kTool, "cannot write %s: %s", out, std::strerror(errno));
        return false;
    }
    const bool written = write_records(model, source, file);
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (written && closed)
        std::filesystem::rename(partial, out, error);
    if (written && closed && !error)
        return true;
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    fail(kTool, "cannot write %s: %s", out, error ? error.message().c_str() : "it could not be written in full");
    return false;
}

// ---- The report ----

void report(const Options& options, const Model& model, const Counts& counts, const Fit* fit)
{
    const size_t corners = model.corners.size();
    std::printf("Read %s: %zu faces, %zu of them polygons of 4 or more corners\n", options.in, counts.faces,
                counts.split);
    std::printf("Wrote %s: %zu triangles (polygons split by tinyobjloader's triangulation)\n", options.out,
                corners / 3);
    std::printf("Normals computed for %zu of %zu corners (%s)\n", counts.normals_computed, corners,
                options.flat ? "flat: one per face" : "smooth: area-weighted per position");
    std::printf("Texture coordinates filled with (0, 0) for %zu of %zu corners\n", counts.uvs_filled, corners);
    if (fit)
        std::printf("Scale: centred on the bounding-box centre (%g, %g, %g), scaled by %g to radius %g\n",
                    fit->centre.x, fit->centre.y, fit->centre.z, fit->scale, options.radius);
    else
        std::printf("Scale: none applied (--fit R centres the model and scales it to radius R)\n");
    // What app/drawing.cpp does with each model slot.
    std::printf(
        "Slots: unitcube.obj, a 1 x 1 x 1 cube about the origin (radius 0.866), is the red cube and, scaled\n"
        "16 x 1 x 8, the slab; sphere.obj and octahedron.obj have radius 1; half_circle.obj, a flat half-disc\n"
        "of radius 1 in y = 0, is scaled 5.6 x 1 x 4; cylinder.obj, radius 1 and height 2, 8 x 0.5 x 6.\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (wants_help(argc, argv)) {
        std::printf("usage: %s\n%s", kUsage, kHelp);
        return 0;
    }
    Options options;
    if (const char* problem = parse_options(argc, argv, options))
        return usage_error(kTool, kUsage, problem);

    Model model;
    Counts counts;
    if (!read_model(options.in, model, counts))
        return 1;
    fill_uvs(model, counts);
    fill_normals(model, options.flat, counts);
    Fit fit{};
    if (options.fit && !fit_model(model, options.radius, fit))
        return fail(kTool, "cannot fit %s: all its positions are one point, so it has no size to scale", options.in);
    if (!write_model(model, options.in, options.out))
        return 1;
    report(options, model, counts, options.fit ? &fit : nullptr);
    return 0;
}
