// Small helpers shared by the tests: temporary files.
#pragma once

#include <gtest/gtest.h>

#include <string>

// A new empty directory under the system's temporary directory, removed with all it
// holds when the process exits.
std::string make_temp_dir();

// Writes `bytes` to dir/name and returns the path.
std::string write_file(const std::string& dir, const std::string& name, const std::string& bytes);

// The whole file, or an empty string when it cannot be read.
std::string read_file(const std::string& path);

#include <cstdint>
#include <vector>

// An 8-bit RGB picture, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Reads a binary PPM (P6, maxval 255); an empty image when it is not one.
Image parse_ppm(const std::string& bytes);
bool save_ppm(const Image& image, const std::string& path);

struct Rgb {
    int r, g, b;
};
Rgb pixel(const Image& image, int x, int y);

// True when every channel is within `tolerance` of the expected value.
bool near(Rgb a, Rgb b, int tolerance = 3);

// Checks a pixel against an expected colour within 3/255 per channel; on failure saves
// the picture as `name`.ppm in the test's working directory and says so.
::testing::AssertionResult pixel_is(const Image& image, int x, int y, Rgb expected, const std::string& name);
