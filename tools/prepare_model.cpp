// prepare_model IN.obj OUT.obj [--fit R] [--flat] [--up y|z]
//
// Rewrites any OBJ file that tinyobjloader reads in the subset the viewer's reader
// takes: "v", "vt" and "vn" records and triangles "f a/b/c a/b/c a/b/c".
//
// Sections: options; a long run's notice; the file's lines; reading; the up axis;
// texture coordinates and normals; fitting; writing; the report.
//
// Choices:
// - tinyobjloader reads the file once, record by record (its callbacks), and the
//   model is built as it goes, so that its own copy of the file's contents is never
//   alive beside ours. Materials, groups, objects, lines and points are not kept.
// - Polygons of four or more corners are split as they are read (split_polygon.cpp:
//   ear clipping in the polygon's own plane). A face that cannot be split (its corners
//   lie on one line, its outline crosses itself, or it has fewer than three corners) is
//   left out, named in one line on standard error and counted in the report;
//   triangles are kept as the file gives them, unless they have no area (two corners
//   at one position, or three on a line).
// - A face names records above it, as OBJ files are written: a negative index counts
//   back from the latest, and an index of a record further down is refused.
// - Some CAD exporters write a corner without a texture coordinate as "1/" (or "1//"):
//   tinyobjloader would read the empty slot with atoi, which skips the space after it,
//   and take the next corner's position for this corner's texture coordinate. Such a
//   corner's ending slashes are dropped as the file is handed over (FaceSlashes), so
//   it reads as "1" does.
// - tinyobjloader reads each index with atoi, so one that does not fit an int comes
//   out as some other index. The file's face lines are looked over first, and one with
//   a number too large for an int is refused.
// - Every number that is not finite as a float (1e39, 0.0e456) is refused, with the
//   record's line, which is looked up again only then.
// - --up z turns a Z-up model a quarter turn about X, (x, y, z) -> (x, z, -y): a
//   rotation, so winding and handedness stay as they are; the file's normals turn too.
// - Corners without texture coordinates share one "vt 0 0". Corners without normals
//   get computed ones: per position the sum of its faces' unit normals, each weighted
//   by the face's angle at the position (so that the way a polygon is split, here or by
//   the file's exporter, does not count; on the spheres that models from other
//   projects hold, these lie closer to the true normal than normals weighted by area),
//   or with --flat one per triangle; a zero sum gives (0, 1, 0). Normals the
//   file gives are kept, unless they have no direction the shader can find: a length
//   of zero, or one whose square is outside a float's normal range (the shader's
//   normalize would divide by zero or infinity). Corners naming one get a computed
//   normal, as if the file gave them none, and the report counts them.
// - --fit R moves the centre of the used positions' bounding box to the origin and
//   scales the model so that the farthest used position lies at distance R.
// - A run still at work after 3 seconds (or PREPARE_MODEL_NOTICE_AFTER seconds, which
//   the tests set to 0) says so once on standard error, with what it is doing: reading
//   (how much of the file), splitting a polygon (its face and corners) or writing.
// - Numbers are written with "%.9g", from which every float reads back bit for bit.
// - OUT is written to a temporary file in the same directory and renamed over OUT only
//   once it is complete and on the disk, so a failure never leaves a partial OUT
//   behind (whole_file.h).
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "split_polygon.h"
#include "tool_cli.h"
#include "tool_files.h"

namespace {

const char* const kUsage = "prepare_model IN.obj OUT.obj [--fit R] [--flat] [--up y|z]";
const char* const kHelp =
    "Rewrites IN.obj, any OBJ file, as OUT.obj in the form the viewer reads: v, vt and\n"
    "vn records and triangles \"f a/b/c a/b/c a/b/c\".\n"
    "  - polygons are split into triangles in their own plane (ear clipping); one that\n"
    "    cannot be split (on one line, or crossing itself) is named and left out\n"
    "  - corners without texture coordinates get (0, 0)\n"
    "  - corners without normals get computed ones, smooth (angle-weighted per\n"
    "    position) or with --flat one per triangle; normals the file gives are kept\n"
    "  --fit R   centre the model's bounding box on the origin and scale it so that\n"
    "            its bounding sphere about that centre has radius R\n"
    "  --flat    compute missing normals per triangle instead of smooth, each along\n"
    "            its triangle: a flat polygon's triangles all face its way, those of\n"
    "            one that is not quite flat show its folds\n"
    "  --up z    the file's up axis is Z: turn it to the viewer's Y (--up y, the\n"
    "            default, keeps it)\n"
    "Groups, objects, smoothing groups, materials and textures are left out. OUT is\n"
    "replaced only once it is written in full. A run still at work after 3 seconds says\n"
    "so once on standard error. Exit status 0 on success, 1 on any problem.\n";
const ToolText kTool = {"prepare_model", kUsage, kHelp};

// ---- Options ----

struct Options {
    const char* in = nullptr;
    const char* out = nullptr;
    bool fit = false;
    double radius = 1.0;
    bool flat = false;
    bool z_up = false;
};

// True when `text` is a radius the scaled positions can take: a positive number that
// is finite as a float.
bool parse_radius(const char* text, double& radius)
{
    char* end = nullptr;
    radius = std::strtod(text, &end);
    const float as_float = static_cast<float>(radius);
    return end != text && !*end && std::isfinite(as_float) && as_float > 0.0f;
}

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
            options.fit = true;
            if (!parse_radius(argv[i], options.radius))
                return "--fit needs a positive finite radius";
        } else if (std::strcmp(arg, "--up") == 0) {
            if (++i == argc || (std::strcmp(argv[i], "y") != 0 && std::strcmp(argv[i], "z") != 0))
                return "--up needs y or z";
            options.z_up = argv[i][0] == 'z';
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

// ---- A long run's notice ----

enum class Doing { Reading, Splitting, Writing };

struct Progress {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double notice_after = 3.0;  // seconds
    bool said = false;
    unsigned calls = 0;  // of note_progress
    Doing doing = Doing::Reading;
    const char* path = "";         // the file read or written
    size_t face = 0, corners = 0;  // the polygon being split
    std::uintmax_t bytes_read = 0, file_size = 0;
};
Progress progress;
const unsigned kClockCalls = 256;

void set_notice_after()
{
    const char* text = std::getenv("PREPARE_MODEL_NOTICE_AFTER");
    char* end = nullptr;
    const double seconds = text ? std::strtod(text, &end) : 0.0;
    if (text && end != text && !*end && seconds >= 0.0)
        progress.notice_after = seconds;
}

// Once the work has taken long, says what it is doing.
void note_progress_now()
{
    if (progress.said)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.start).count();
    if (seconds < progress.notice_after)
        return;
    progress.said = true;
    std::fprintf(stderr, "%s: still at work after %.1f s: ", kTool.name, seconds);
    if (progress.doing == Doing::Splitting)
        std::fprintf(stderr, "splitting face %zu, a polygon of %zu corners\n", progress.face, progress.corners);
    else if (progress.doing == Doing::Writing)
        std::fprintf(stderr, "writing %s\n", progress.path);
    else if (progress.file_size > 0)
        std::fprintf(stderr, "reading %s, %.0f%% of it so far\n", progress.path,
                     100.0 * double(progress.bytes_read) / double(progress.file_size));
    else
        std::fprintf(stderr, "reading %s\n", progress.path);
}

// Called for each face read and each triangle written: the clock is read every
// kClockCalls of them. A polygon's split calls note_progress_now itself, every few
// thousand corners or edges it looks at.
void note_progress()
{
    if (++progress.calls % kClockCalls == 0)
        note_progress_now();
}

// ---- The file's lines ----

// Calls visit(number, line) for each line as tinyobjloader splits the file (at "\n",
// "\r\n" or a lone "\r"), until visit returns false.
template <typename Visit>
void for_each_line(const char* path, Visit visit)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return;
    std::string line;
    size_t number = 0;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        line.clear();
        for (; c != EOF && c != '\n' && c != '\r'; c = std::getc(file))
            line += static_cast<char>(c);
        if (c == '\r') {
            const int next = std::getc(file);
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
        }
        if (!visit(++number, line))
            break;
    }
    std::fclose(file);
}

// What tinyobjloader reads a line as: "v", "vt", "vn", "f", or "" for anything else.
const char* record_kind(const std::string& line)
{
    const char* t = line.c_str() + std::strspn(line.c_str(), " \t");
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    if (t[0] == 'v' && space(t[1]))
        return "v";
    if (t[0] == 'v' && (t[1] == 't' || t[1] == 'n') && space(t[2]))
        return t[1] == 't' ? "vt" : "vn";
    return t[0] == 'f' && space(t[1]) ? "f" : "";
}

// The line as a message quotes it: at most 80 characters.
std::string quoted(const std::string& line)
{
    const std::string text = line.substr(std::min(line.size(), line.find_first_not_of(" \t")));
    return text.size() <= 80 ? text : text.substr(0, 77) + "...";
}

// False, once said, when a face line holds a number that does not fit an int.
bool indices_fit(const char* path)
{
    size_t faces = 0;
    bool fit = true;
    for_each_line(path, [&](size_t number, const std::string& line) {
        if (std::strcmp(record_kind(line), "f") != 0)
            return true;
        ++faces;
        long long value = 0;
        for (const char c : line) {
            value = c >= '0' && c <= '9' ? 10 * value + (c - '0') : 0;
            if (value > INT_MAX) {
                fail("cannot use %s: face %zu, line %zu, has an index too large to be one: %s", path, faces, number,
                     quoted(line).c_str());
                fit = false;
                return false;
            }
        }
        return true;
    });
    return fit;
}

// The file as tinyobjloader is given it, a line at a time, with the slashes that end a
// corner ("1/ ", "1//" at the line's end) left out. Only face lines hold slashes that
// tinyobjloader reads (names and comments are not kept), so every line is looked at,
// which also covers files whose lines end in a lone "\r".
class FaceSlashes : public std::streambuf {
public:
    explicit FaceSlashes(const char* path) { file_.open(path, std::ios::in | std::ios::binary); }

private:
    int_type underflow() override
    {
        if (!std::getline(lines_, line_))
            return traits_type::eof();
        if (!lines_.eof())
            line_ += '\n';
        progress.bytes_read += line_.size();
        drop_ending_slashes();
        if (line_.empty())
            return traits_type::eof();
        setg(&line_[0], &line_[0], &line_[0] + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

    // Where the run of slashes at `at` ends, when white space or the line's end follows it.
    size_t ending_slashes(size_t at) const
    {
        const size_t next = line_.find_first_not_of('/', at);
        if (next == std::string::npos)
            return line_.size();
        return std::isspace(static_cast<unsigned char>(line_[next])) ? next : std::string::npos;
    }

    void drop_ending_slashes()
    {
        std::string kept;
        size_t from = 0;
        for (size_t at = line_.find('/'); at != std::string::npos; at = line_.find('/', at + 1)) {
            const size_t end = ending_slashes(at);
            if (end == std::string::npos)
                continue;
            kept.append(line_, from, at - from);
            from = end;
            at = end - 1;
        }
        if (from == 0)
            return;
        kept.append(line_, from, std::string::npos);
        line_.swap(kept);
    }

    std::filebuf file_;
    std::istream lines_{&file_};
    std::string line_;
};

// ---- Reading ----

struct Corner {
    int v, vt, vn;  // 0-based; vt and vn are -1 when the file gives none
};

struct Model {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;  // as the file gives them, (u, v)
    std::vector<glm::vec3> normals;
    std::vector<Corner> corners;  // three per triangle
    std::vector<int> face_positions;  // each face kept, its corners' positions, face after face
    std::vector<size_t> face_ends;    // where each face's run of them ends
};

struct Counts {
    size_t faces = 0, split = 0, uvs_filled = 0, normals_computed = 0;
    size_t directionless = 0, directionless_corners = 0;  // the file's normals without a direction, and their corners
};

struct LeftOut {
    size_t face;
    const char* why;
};

// What the callbacks build, and the first reason found to refuse the file.
struct Reading {
    Model& model;
    Counts& counts;
    std::vector<LeftOut>& left_out;
    const char* missing;              // the kind of record a face names that the file does not have
    const char* not_finite;           // "v", "vt" or "vn": the kind of a record that is not finite
    size_t record;                    // the face's number, or that record's among its kind (from 1)
    std::vector<Corner> face;         // the face being read
    std::vector<glm::dvec3> polygon;  // its positions
    std::vector<int> triangles;       // and how it is split

    bool refused() const { return missing || not_finite; }
};

template <typename Vec>
void keep(void* data, std::vector<Vec>& records, const char* kind, Vec value)
{
    Reading& r = *static_cast<Reading*>(data);
    if (r.refused())
        return;
    records.push_back(value);
    for (int k = 0; k < Vec::length(); ++k) {
        if (!std::isfinite(value[k])) {
            r.not_finite = kind;
            r.record = records.size();
        }
    }
}

Model& model_of(void* data) { return static_cast<Reading*>(data)->model; }

void on_position(void* data, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z, tinyobj::real_t)
{
    keep(data, model_of(data).positions, "v", glm::vec3(x, y, z));
}

void on_uv(void* data, tinyobj::real_t u, tinyobj::real_t v, tinyobj::real_t)
{
    keep(data, model_of(data).uvs, "vt", glm::vec2(u, v));
}

void on_normal(void* data, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z)
{
    keep(data, model_of(data).normals, "vn", glm::vec3(x, y, z));
}

// The record that an index names, as tinyobjloader passes it on (1 for the first, -1
// for the latest, 0 for none), among the `count` read so far; -1 for none of them.
int record_index(int written, size_t count)
{
    const long long i = written > 0 ? written - 1LL : static_cast<long long>(count) + written;
    return i >= 0 && i < static_cast<long long>(count) ? static_cast<int>(i) : -1;
}

// Null when the corner's records are all there, otherwise the kind that is missing.
const char* resolve(const tinyobj::index_t& written, const Model& m, Corner& c)
{
    c = {record_index(written.vertex_index, m.positions.size()), -1, -1};
    if (c.v < 0)
        return "a position";
    if (written.texcoord_index && (c.vt = record_index(written.texcoord_index, m.uvs.size())) < 0)
        return "a texture coordinate";
    if (written.normal_index && (c.vn = record_index(written.normal_index, m.normals.size())) < 0)
        return "a normal";
    return nullptr;
}

const char* why_left_out(Split split)
{
    return split == Split::NoArea ? "its corners lie on one line" : "its outline crosses itself";
}

// Appends the face's triangles, or notes why it has none.
void add_face(Reading& r, size_t number)
{
    std::vector<Corner>& corners = r.model.corners;
    if (r.face.size() < 3) {
        r.left_out.push_back({number, "it has fewer than 3 corners"});
    } else {
        r.polygon.clear();
        for (const Corner& c : r.face)
            r.polygon.emplace_back(r.model.positions[c.v]);
        r.triangles.clear();
        progress.doing = Doing::Splitting;
        progress.face = number;
        progress.corners = r.polygon.size();
        const Split split = split_polygon(r.polygon, r.triangles, note_progress_now);
        progress.doing = Doing::Reading;
        if (split != Split::Done) {
            r.left_out.push_back({number, why_left_out(split)});
            return;
        }
        for (const int k : r.triangles)
            corners.push_back(r.face[k]);
        for (const Corner& c : r.face)
            r.model.face_positions.push_back(c.v);
        r.model.face_ends.push_back(r.model.face_positions.size());
    }
}

void on_face(void* data, tinyobj::index_t* indices, int count)
{
    Reading& r = *static_cast<Reading*>(data);
    if (r.refused())
        return;
    const size_t number = ++r.counts.faces;
    r.counts.split += count > 3;
    r.face.resize(count);
    for (int k = 0; k < count; ++k) {
        if ((r.missing = resolve(indices[k], r.model, r.face[k]))) {
            r.record = number;
            return;
        }
    }
    add_face(r, number);
    note_progress();
}

// tinyobjloader reads a missing file as an empty one and a directory as nothing. The
// file is read more than once, so a pipe or a device is refused before it is opened
// (opening a pipe with no writer would wait for one).
bool readable(const char* path)
{
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(utf8_path(path), error).type();
    if (!error && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::directory) {
        fail("cannot read %s: it is not a regular file (a pipe or a device), and it is read more than once", path);
        return false;
    }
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
    fail("cannot read %s: %s", path, std::strerror(errno));
    return false;
}

const char* record_name(const char* kind)
{
    return kind[1] == 't' ? "texture coordinate" : kind[1] == 'n' ? "normal" : "position";
}

// Says which line holds the record that is not finite.
void refuse_not_finite(const char* path, const Reading& r)
{
    size_t seen = 0;
    for_each_line(path, [&](size_t number, const std::string& line) {
        if (std::strcmp(record_kind(line), r.not_finite) != 0 || ++seen < r.record)
            return true;
        fail("cannot use %s: %s %zu, line %zu, is not a finite number: %s", path, record_name(r.not_finite), r.record,
             number, quoted(line).c_str());
        return false;
    });
}

// Each face left out, one line each.
void name_left_out(const std::vector<LeftOut>& left_out)
{
    for (const LeftOut& l : left_out)
        std::fprintf(stderr, "%s: face %zu left out: %s, so it cannot be split into triangles\n", kTool.name, l.face,
                     l.why);
}

bool read_model(const char* path, Model& model, Counts& counts, std::vector<LeftOut>& left_out)
{
    if (!readable(path) || !indices_fit(path))
        return false;
    Reading r{model, counts, left_out, nullptr, nullptr, 0, {}, {}, {}};
    std::error_code no_size;
    progress.path = path;
    progress.file_size = std::filesystem::file_size(utf8_path(path), no_size);
    if (no_size)
        progress.file_size = 0;  // a pipe or a device: the notice gives no share read
    tinyobj::callback_t callbacks;
    callbacks.vertex_cb = on_position;
    callbacks.texcoord_cb = on_uv;
    callbacks.normal_cb = on_normal;
    callbacks.index_cb = on_face;
    FaceSlashes text(path);
    std::istream file(&text);
    tinyobj::LoadObjWithCallback(file, callbacks, &r);
    if (r.not_finite) {
        refuse_not_finite(path, r);
    } else if (r.missing) {
        fail("cannot use %s: face %zu names %s the file does not have", path, r.record, r.missing);
    } else if (counts.faces == 0) {
        fail("cannot use %s: it has no faces, so there is nothing to draw", path);
    } else if (model.corners.empty()) {
        fail("cannot use %s: none of its %zu faces can be split into triangles, so there is nothing to draw", path,
             counts.faces);
        name_left_out(left_out);
    } else {
        return true;
    }
    return false;
}

// ---- The up axis ----

// A quarter turn about X; 0 - y keeps a zero unsigned in the file.
glm::vec3 z_up_to_y_up(glm::vec3 p) { return glm::vec3(p.x, p.z, 0.0f - p.y); }

void turn_z_up(Model& model)
{
    for (glm::vec3& p : model.positions)
        p = z_up_to_y_up(p);
    for (glm::vec3& n : model.normals)
        n = z_up_to_y_up(n);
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

// True when the shader can normalise n: the square of its length is a float of the
// normal range (GPUs flush smaller ones to zero). Worked out in double, so that every
// platform draws the line in the same place.
bool has_direction(glm::vec3 n)
{
    const double square = glm::dot(glm::dvec3(n), glm::dvec3(n));
    return square >= std::numeric_limits<float>::min() && square <= std::numeric_limits<float>::max();
}

// Corners whose normal from the file has no direction are given none, so that one is computed.
void drop_directionless_normals(Model& model, Counts& counts)
{
    std::vector<char> named(model.normals.size(), 0);
    for (Corner& c : model.corners) {
        if (c.vn < 0 || has_direction(model.normals[c.vn]))
            continue;
        counts.directionless += !named[c.vn];
        named[c.vn] = 1;
        ++counts.directionless_corners;
        c.vn = -1;
    }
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

// The angle at corner b, on the side from which a, b, c turn counter-clockwise about
// `normal`: above half a turn where the polygon is concave.
double inner_angle(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c, glm::dvec3 normal)
{
    const double pi = 3.14159265358979323846;
    const glm::dvec3 back = a - b, on = c - b;
    const double angle = std::atan2(glm::dot(glm::cross(on, back), normal), glm::dot(on, back));
    return angle < 0.0 ? angle + 2.0 * pi : angle;
}

// Per position, the sum over the faces at it of their unit normals, each weighted by the
// face's angle there. A face counts for as much of the position's surroundings as it
// covers, however it is split into triangles, by this tool or by the file's exporter.
std::vector<glm::dvec3> angle_weighted_sums(const Model& model)
{
    std::vector<glm::dvec3> sums(model.positions.size(), glm::dvec3(0.0)), face;
    size_t begin = 0;
    for (const size_t end : model.face_ends) {
        face.clear();
        for (size_t i = begin; i < end; ++i)
            face.emplace_back(model.positions[model.face_positions[i]]);
        const glm::dvec3 normal = glm::normalize(polygon_normal(face));
        const size_t n = face.size();
        for (size_t k = 0; k < n; ++k)
            sums[model.face_positions[begin + k]] +=
                normal * inner_angle(face[(k + n - 1) % n], face[k], face[(k + 1) % n], normal);
        begin = end;
    }
    return sums;
}

// Per triangle, its area normal.
std::vector<glm::dvec3> triangle_normals(const Model& model)
{
    std::vector<glm::dvec3> normals(model.corners.size() / 3);
    for (size_t t = 0; t < normals.size(); ++t)
        normals[t] = area_normal(model, t);
    return normals;
}

void fill_normals(Model& model, bool flat, Counts& counts)
{
    const std::vector<glm::dvec3> sums = flat ? triangle_normals(model) : angle_weighted_sums(model);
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

// Centres the used positions' bounding box on the origin and scales them to `radius`.
// Every face kept has an area, so the used positions are never all one point.
Fit fit_model(Model& model, double radius)
{
    const double inf = std::numeric_limits<double>::infinity();
    glm::dvec3 low(inf), high(-inf);
    for (const Corner& c : model.corners) {
        low = glm::min(low, glm::dvec3(model.positions[c.v]));
        high = glm::max(high, glm::dvec3(model.positions[c.v]));
    }
    Fit fit{(low + high) * 0.5, 0.0};
    double reach = 0.0;
    for (const Corner& c : model.corners)
        reach = std::max(reach, glm::length(glm::dvec3(model.positions[c.v]) - fit.centre));
    fit.scale = radius / reach;
    for (glm::vec3& p : model.positions)
        p = glm::vec3((glm::dvec3(p) - fit.centre) * fit.scale);
    return fit;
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
        note_progress();
        const Corner* c = &model.corners[i];
        std::fprintf(file, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", c[0].v + 1, c[0].vt + 1, c[0].vn + 1, c[1].v + 1,
                     c[1].vt + 1, c[1].vn + 1, c[2].v + 1, c[2].vt + 1, c[2].vn + 1);
    }
    return !std::ferror(file);
}

bool write_model(const Model& model, const char* source, const char* out)
{
    progress.doing = Doing::Writing;
    progress.path = out;
    return write_whole_output(out, [&](std::FILE* file) { return write_records(model, source, file); });
}

// ---- The report ----

void report(const Options& options, const Model& model, const Counts& counts, size_t left_out, const Fit* fit)
{
    const size_t corners = model.corners.size();
    std::printf("Read %s: %zu faces, %zu of them polygons of 4 or more corners\n", options.in, counts.faces,
                counts.split);
    std::printf("Wrote %s: %zu triangles (polygons split by ear clipping in their own planes)\n", options.out,
                corners / 3);
    if (left_out)
        std::printf(
            "Left out %zu of %zu faces: they cannot be split into triangles (each is named on standard error)\n",
            left_out, counts.faces);
    std::printf("Normals computed for %zu of %zu corners (%s)\n", counts.normals_computed, corners,
                options.flat ? "flat: one per triangle" : "smooth: angle-weighted per position");
    if (counts.directionless)
        std::printf(
            "Normals without a direction in the file (zero length, or too short or long for a float): %zu, "
            "so %zu corners got computed ones\n",
            counts.directionless, counts.directionless_corners);
    std::printf("Texture coordinates filled with (0, 0) for %zu of %zu corners\n", counts.uvs_filled, corners);
    if (options.z_up)
        std::printf("Up: the file's Z turned to Y, (x, y, z) -> (x, z, -y)\n");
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

int run(int argc, char** argv)
{
    Options options;
    if (const char* problem = parse_options(argc, argv, options))
        return usage_error(problem);
    set_notice_after();

    Model model;
    Counts counts;
    std::vector<LeftOut> left_out;
    if (!read_model(options.in, model, counts, left_out))
        return 1;
    if (options.z_up)
        turn_z_up(model);
    fill_uvs(model, counts);
    drop_directionless_normals(model, counts);
    fill_normals(model, options.flat, counts);
    const Fit fit = options.fit ? fit_model(model, options.radius) : Fit{};
    if (!write_model(model, options.in, options.out))
        return 1;
    name_left_out(left_out);
    report(options, model, counts, left_out.size(), options.fit ? &fit : nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tool_main(kTool, argc, argv, run); }
