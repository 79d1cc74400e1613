#include "screenshot.h"

#include <GL/glew.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "lab_state.h"
#include "numbered_file.h"
#include "scene.h"

// stb's writer compiled here, its functions private to this file (Debian's libstb,
// which Dear ImGui may link, has its own copy).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

bool requested = false;

void write_to(void* file, void* data, int size)
{
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(file));
}

// The back buffer's pixels, top row first.
std::vector<unsigned char> back_buffer_rows(int width, int height)
{
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> bottom_up(row * static_cast<size_t>(height)), top_down(bottom_up.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
    for (int y = 0; y < height; ++y)
        std::memcpy(&top_down[row * static_cast<size_t>(y)], &bottom_up[row * static_cast<size_t>(height - 1 - y)],
                    row);
    return top_down;
}

}  // namespace

void request_screenshot()
{
    requested = true;
    lab_request_frames();
}

void save_requested_screenshot()
{
    if (!requested)
        return;
    requested = false;
    const std::vector<unsigned char> pixels = back_buffer_rows(ww, hh);
    std::string path;
    std::FILE* file = create_numbered_file("lab-", ".png", path);
    if (!file) {
        std::fprintf(stderr, "The picture could not be saved: %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    const bool written = stbi_write_png_to_func(write_to, file, ww, hh, 3, pixels.data(), ww * 3) != 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "The picture could not be written to %s\n", path.c_str());
        std::remove(path.c_str());
        return;
    }
    // As UTF-8: MSVC's string() throws for a folder name outside the local code page.
    std::error_code error;
    const std::string shown = std::filesystem::absolute(path, error).u8string();
    std::printf("Saved the scene to %s\n", error ? path.c_str() : shown.c_str());
    std::fflush(stdout);
}
