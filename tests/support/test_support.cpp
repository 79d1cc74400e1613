#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {

std::vector<std::filesystem::path>& made_dirs()
{
    static std::vector<std::filesystem::path> dirs;
    return dirs;
}

void remove_made_dirs()
{
    std::error_code ignored;
    for (const std::filesystem::path& dir : made_dirs())
        std::filesystem::remove_all(dir, ignored);
}

}  // namespace

// std::filesystem rather than mkdtemp, so that the unit tests build on Windows too.
std::string make_temp_dir()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (;;) {
        const std::filesystem::path dir = base / ("spotscene-test-" + std::to_string(random()));
        if (!std::filesystem::create_directory(dir))
            continue;  // taken by another test
        if (made_dirs().empty())
            std::atexit(remove_made_dirs);
        made_dirs().push_back(dir);
        return dir.generic_string();
    }
}

std::string write_file(const std::string& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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

::testing::AssertionResult pixel_is(const Image& image, int x, int y, Rgb expected, const std::string& name)
{
    const Rgb got = pixel(image, x, y);
    if (near(got, expected))
        return ::testing::AssertionSuccess();
    const std::string path = name + ".ppm";
    save_ppm(image, path);
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g
                                         << ", " << got.b << "), expected (" << expected.r << ", " << expected.g
                                         << ", " << expected.b << ") within 3; picture saved as " << path;
}
