// Pictures of the window: 8-bit RGB images, their pixels, and the pictures of failed
// checks, which go to one folder of the build tree (TEST_FAILURE_DIR).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB picture, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

struct Rgb {
    int r, g, b;
};

// Reads a binary PPM (P6, maxval 255); an empty image when it is not one.
Image parse_ppm(const std::string& bytes);
bool save_ppm(const Image& image, const std::string& path);

// The pixel at (x, y); far outside every colour when (x, y) lies outside the image.
Rgb pixel(const Image& image, int x, int y);

// True when every channel is within `tolerance` of the expected value.
bool near(Rgb a, Rgb b, int tolerance = 3);

// "(r, g, b)"
std::string describe(Rgb c);

// Saves a failing check's picture as TEST_FAILURE_DIR/`name`.ppm and returns that path.
std::string save_failure(const Image& image, const std::string& name);
