#include "images.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

Image parse_ppm(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    Image image;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
        return image;
    const size_t offset = static_cast<size_t>(in.tellg());
    if (bytes.size() < offset + size)
        return image;
    image.width = width;
    image.height = height;
    image.rgb.assign(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + size));
    return image;
}

bool save_ppm(const Image& image, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return static_cast<bool>(out);
}

Rgb pixel(const Image& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return {-1000, -1000, -1000};
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
    return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

bool near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string describe(Rgb c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::string save_failure(const Image& image, const std::string& name)
{
    std::error_code ignored;
    std::filesystem::create_directories(TEST_FAILURE_DIR, ignored);
    const std::string path = std::string(TEST_FAILURE_DIR) + "/" + name + ".ppm";
    if (!save_ppm(image, path))
        return path + " (could not be written)";
    return path;
}
