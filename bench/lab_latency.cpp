// Save-to-picture latency of the lab: from the end of a save of a new fragment shader
// to the first frame drawn with the program built from it, as a learner meets it (the
// watcher's looks or the system's notice, the compile and link, the contract check,
// the frame), for each way editors save, the lab watching with its looks alone (as
// before it had notices) and with the system's notices alone (the looks left out, so
// that no figure of that column comes from them). Each lab runs in a copy of the data
// files of its own (drive/lab_process); the saves go to the two in turn, each way of
// saving in turn, each at a different phase of the looks' interval, and each is
// checked on screen (the cube in the saved colour) after it is timed.
//   lab_latency [SAVES]   one row per watch and way of saving, SAVES saves each:
//                         save-to-frame and seen-to-frame (the lab's own figure from
//                         its look that read the change), ms, as median, min and max
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ratio>
#include <string>
#include <vector>

#include "child_process.h"
#include "images.h"
#include "lab_process.h"
#include "scene.h"
#include "scene_probes.h"
#include "temp_files.h"
#include "x_window.h"

namespace {

const std::string kLastLine = "frag_colour = vec4(min(colour, vec3(1.0)), m.diffuse.a);";

// The shipped shader with the cube flat in `rgb`, times a factor that is 1 when
// drawn (NumLights is 4) but holds a number new to each save of each run, which no
// compiler can fold away: every save is new code to the driver and its shader cache,
// as a learner's edits are.
std::string cube_in(const std::string& shipped, const char* rgb, long unique)
{
    std::string text = shipped;
    text.replace(text.find(kLastLine), kLastLine.size(),
                 std::string("frag_colour = Material == 1 ? vec4(vec3(") + rgb + ") * (1.0 + float(NumLights - 4) * " +
                     std::to_string(unique) + ".0), 1.0) : vec4(min(colour, vec3(1.0)), m.diffuse.a);");
    return text;
}

// The figure after "first frame " in the lab's last "Shaders reloaded" line.
double seen_to_frame_ms(const std::string& out)
{
    const size_t at = out.rfind("drew its first frame ");
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + 21);
}

void print_summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf(" %.0f %.0f %.0f", v[(v.size() - 1) / 2], v.front(), v.back());
}

struct Watch {
    const char* name;  // as in the lab's option --watch=
    LabRun lab;
    std::string shipped;
    int reloads = 0;
};

struct Way {
    const char* name;
    SaveWay way;
};

struct Row {
    std::vector<double> save_to_frame, seen_to_frame;
};

// One save into `watch`'s lab, timed from the end of the save to the lab's line for
// its first frame and checked on screen; false (with the reason on standard error)
// when it is not drawn.
bool time_one_save(Watch& watch, SaveWay way, long unique, int colour, Row& row)
{
    const char* colours[] = {"1.0, 0.0, 1.0", "0.0, 1.0, 1.0"};
    const Rgb seen_as[] = {{255, 0, 255}, {0, 255, 255}};
    // The two labs' windows overlap: the one saved into is raised first, so that its
    // frames are the ones on screen.
    shell("xdotool windowraise " + watch.lab.window);
    sleep_seconds(0.05);
    save_file(watch.lab.file("lighting.frag"), cube_in(watch.shipped, colours[colour], unique), way);
    const auto saved = std::chrono::steady_clock::now();
    ++watch.reloads;
    while (occurrences(watch.lab.out(), "Shaders reloaded") < watch.reloads) {
        if (std::chrono::steady_clock::now() - saved > std::chrono::seconds(10)) {
            std::fprintf(stderr, "lab_latency: a save (%s) was not drawn within 10 s\n%s", watch.name,
                         watch.lab.err().c_str());
            return false;
        }
        sleep_seconds(0.001);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - saved;
    const Region cube_track = region_of(vec3(-6.5f, 0.0f, -2.0f), vec3(-5.5f, 1.0f, 1.0f));
    const Image image = screenshot(watch.lab.window);
    int like = 0;
    for (int y = cube_track.y0; y <= cube_track.y1; ++y)
        for (int x = cube_track.x0; x <= cube_track.x1; ++x)
            like += near(pixel(image, x, y), seen_as[colour]) ? 1 : 0;
    if (like < 300) {
        std::fprintf(stderr, "lab_latency: a save (%s) does not show: %s\n", watch.name,
                     save_failure(image, "lab_latency").c_str());
        return false;
    }
    row.save_to_frame.push_back(took.count());
    row.seen_to_frame.push_back(seen_to_frame_ms(watch.lab.out()));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int saves = argc > 1 ? std::atoi(argv[1]) : 15;
    Watch watches[] = {{"looks", start_lab(nullptr, {"--watch=looks"}), "", 0},
                       {"notices", start_lab(nullptr, {"--watch=notices"}), "", 0}};
    const Way ways[] = {{"in_place", SaveWay::InPlace},
                        {"truncate_then_write", SaveWay::TruncateThenWrite},
                        {"rename_over", SaveWay::RenameOver}};
    for (Watch& watch : watches) {
        if (watch.lab.window.empty()) {
            std::fprintf(stderr, "lab_latency: the lab (%s) opened no window\n%s", watch.name,
                         watch.lab.err().c_str());
            return 1;
        }
        press_keys(watch.lab.window, "v b n");
        watch.shipped = read_file(watch.lab.file("lighting.frag"));
    }
    Row rows[2][3];
    // Below 2^24, so exact in a float: a thousand saves a run.
    long unique = static_cast<long>(std::time(nullptr) % 10000) * 1000;
    for (int i = 0; i < saves; ++i)
        for (int w = 0; w < 3; ++w)
            for (int m = 0; m < 2; ++m) {
                // A different phase of the 250 ms looks each time.
                sleep_seconds(0.3 + 0.05 * (i % 5));
                if (!time_one_save(watches[m], ways[w].way, ++unique, i % 2, rows[m][w]))
                    return 1;
            }
    for (Watch& watch : watches)
        quit(watch.lab);
    std::printf(
        "watch way saves save_to_frame_median save_to_frame_min save_to_frame_max seen_to_frame_median "
        "seen_to_frame_min seen_to_frame_max\n");
    for (int m = 0; m < 2; ++m)
        for (int w = 0; w < 3; ++w) {
            std::printf("%s %s %d", watches[m].name, ways[w].name, saves);
            print_summary(rows[m][w].save_to_frame);
            print_summary(rows[m][w].seen_to_frame);
            std::printf("\n");
        }
    return 0;
}
