// What the frame benchmarks share: the back buffer's picture, and frame variants timed
// in blocks of frames, interleaved and rotated round by round, with each variant's
// rate over a baseline's within the same round (a round's blocks run back to back,
// so the ratio leaves out most of what the machine's other work does to the rates).
#pragma once

#include <string>
#include <vector>

struct Variant {
    const char* name;
    void (*frame)();
    std::vector<double> fps;  // one figure a round
};

// The back buffer as the GL reads it: RGBA rows from the bottom up, ww x hh.
std::vector<unsigned char> back_buffer();

// The largest difference of a channel between two pictures of the same size.
int largest_difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);

// A warm-up of each variant, then `rounds` rounds of `frames` frames of each.
void run_rounds(std::vector<Variant>& variants, int rounds, int frames);

// One row per variant: "name fps_median fps_min fps_max x_B_median x_B_min x_B_max",
// B being `baseline`'s name, then `extra`'s value (`extra_name` in the header) if any.
void print_rounds(const std::vector<Variant>& variants, const Variant& baseline, const std::string& extra_name = "",
                  const std::string& extra = "");
