// The reader benchmark's one process per measurement:
//   obj_read_once --list               the contenders of this build, one a line,
//                                      "NAME reader" or "NAME floor"
//   obj_read_once --check MESH...      every reader's arrays held to ours bit for bit:
//                                      "NAME MESH same" or "NAME MESH differs: ..."
//   obj_read_once NAME MESH            one reading: the time of the call in seconds, the
//                                      growth of the peak resident set over it, the
//                                      output arrays' size in bytes, the threads that
//                                      read at once and the seconds of each step of ours
//                                      read in ranges (all 0 for a reading that was not)
//   obj_read_once --header             the names of those columns
#include <chrono>
#include <cstdio>
#include <cstring>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "obj_reader_internal.h"
#include "obj_reading.h"
#include "readers.h"

namespace {

// A "VmRSS:" or "VmHWM:" figure of /proc/self/status, in bytes.
long status_bytes(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            std::sscanf(line + std::strlen(field), "%ld", &kb);
    if (f)
        std::fclose(f);
    return kb * 1024;
}

const Contender* find(const char* name)
{
    for (const Contender& c : contenders())
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// Where two readings part, for the report of a failed check.
std::string difference(const ObjReading& ours, const ObjReading& theirs)
{
    if (ours.ok != theirs.ok)
        return theirs.ok ? "ours refused the mesh" : "it refused the mesh (unreadable, or not triangles only)";
    if (!same_bits(ours.positions, theirs.positions))
        return "positions differ";
    if (!same_bits(ours.uvs, theirs.uvs))
        return "texture coordinates differ";
    return same_bits(ours.normals, theirs.normals) ? "" : "normals differ";
}

int check(int count, char** meshes)
{
    const Contender& ours_reader = contenders().front();
    int failed = 0;
    for (int m = 0; m < count; ++m) {
        const ObjReading ours = read_with(ours_reader.read, meshes[m]);
        for (const Contender& c : contenders()) {
            if (c.is_floor || &c == &ours_reader)
                continue;
            const std::string differs = difference(ours, read_with(c.read, meshes[m]));
            std::printf("%s %s %s%s\n", c.name, meshes[m], differs.empty() ? "same" : "differs: ", differs.c_str());
            failed += !differs.empty();
        }
    }
    return failed ? 1 : 0;
}

int measure(const Contender& c, const char* mesh)
{
    const long before = status_bytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    const ObjReading r = read_with(c.read, mesh);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const long peak = status_bytes("VmHWM:");
    if (!r.ok) {
        std::fprintf(stderr, "obj_read_once: %s could not read %s\n", c.name, mesh);
        return 1;
    }
    const size_t arrays = r.positions.size() * sizeof(glm::vec4) + r.uvs.size() * sizeof(glm::vec2) +
                          r.normals.size() * sizeof(glm::vec3);
    const obj_reader_internal::RangeTimes& t = obj_reader_internal::range_times;
    std::printf("%.6f %ld %zu %llu %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", seconds.count(), peak - before, arrays,
                static_cast<unsigned long long>(obj_reader_internal::stream_counters.threads), t.starts, t.ranges,
                t.together, t.records, t.room, t.corners, t.hand_over);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Contender& c : contenders())
            std::printf("%s %s\n", c.name, c.is_floor ? "floor" : "reader");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--header") == 0) {
        std::printf("seconds peak_growth arrays threads step_starts step_ranges step_together step_records step_room "
                    "step_corners step_hand_over\n");
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--check") == 0)
        return check(argc - 2, argv + 2);
    const Contender* c = argc == 3 ? find(argv[1]) : nullptr;
    if (!c) {
        std::fprintf(stderr, "usage: obj_read_once --list | --check MESH... | NAME MESH | --header\n");
        return 2;
    }
    return measure(*c, argv[2]);
}
