// Save-to-picture latency of the lab: from the write of a new fragment shader to the
// first frame drawn with the program built from it, as a learner meets it (the
// watcher's polls, the compile and link, the contract check, the frame). The lab runs
// in a copy of the data files (drive/lab_process); each save is a temporary
// file renamed over lighting.frag, made at a different phase of the watcher's
// interval, and checked on screen (the cube in the saved colour) after it is timed.
//   lab_latency [SAVES]   one row: write-to-frame and seen-to-frame, ms, as median,
//                         min and max
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "child_process.h"
#include "lab_process.h"
#include "scene_probes.h"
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

}  // namespace

int main(int argc, char** argv)
{
    const int saves = argc > 1 ? std::atoi(argv[1]) : 15;
    LabRun lab = start_lab();
    if (lab.window.empty()) {
        std::fprintf(stderr, "lab_latency: the lab opened no window\n%s", lab.err().c_str());
        return 1;
    }
    press_keys(lab.window, "v b n Tab");
    const std::string shipped = read_file(lab.file("lighting.frag"));
    const char* colours[] = {"1.0, 0.0, 1.0", "0.0, 1.0, 1.0"};
    const Rgb seen_as[] = {{255, 0, 255}, {0, 255, 255}};
    const Region cube_track = region_of(vec3(-6.5f, 0.0f, -2.0f), vec3(-5.5f, 1.0f, 1.0f));
    std::vector<double> write_to_frame, seen_to_frame;
    // Below 2^24, so exact in a float: a hundred saves a run.
    const long run = static_cast<long>(std::time(nullptr) % 100000) * 100;
    for (int i = 0; i < saves; ++i) {
        // A different phase of the 250 ms poll each time.
        sleep_seconds(0.3 + 0.05 * (i % 5));
        const auto written = std::chrono::steady_clock::now();
        save_file(lab.file("lighting.frag"), cube_in(shipped, colours[i % 2], run + i), SaveWay::RenameOver);
        while (occurrences(lab.out(), "Shaders reloaded") < i + 1) {
            if (std::chrono::steady_clock::now() - written > std::chrono::seconds(10)) {
                std::fprintf(stderr, "lab_latency: save %d was not drawn within 10 s\n%s", i, lab.err().c_str());
                return 1;
            }
            sleep_seconds(0.001);
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - written;
        int like = 0;
        const Image image = screenshot(lab.window);
        for (int y = cube_track.y0; y <= cube_track.y1; ++y)
            for (int x = cube_track.x0; x <= cube_track.x1; ++x)
                like += near(pixel(image, x, y), seen_as[i % 2]) ? 1 : 0;
        if (like < 300) {
            std::fprintf(stderr, "lab_latency: save %d does not show: %s\n", i,
                         save_failure(image, "lab_latency").c_str());
            return 1;
        }
        write_to_frame.push_back(took.count());
        seen_to_frame.push_back(seen_to_frame_ms(lab.out()));
    }
    quit(lab);
    std::printf(
        "saves write_to_frame_median write_to_frame_min write_to_frame_max seen_to_frame_median "
        "seen_to_frame_min seen_to_frame_max\n%d",
        saves);
    print_summary(write_to_frame);
    print_summary(seen_to_frame);
    std::printf("\n");
    return 0;
}
