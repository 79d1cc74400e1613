#include "screenshot.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "lab_state.h"
#include "scene.h"
#include "whole_file.h"

// stb's writer compiled here, its functions private to this file (Debian's libstb,
// which Dear ImGui may link, has its own copy).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

bool requested = false;

// stb's writer hands the PNG over in pieces: they are gathered, and written whole.
void append_to(void* png, void* data, int size)
{
    static_cast<std::string*>(png)->append(static_cast<const char*>(data), static_cast<size_t>(size));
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
    std::string png;
    if (stbi_write_png_to_func(append_to, &png, ww, hh, 3, pixels.data(), ww * 3) == 0) {
        std::fprintf(stderr, "The picture could not be saved: it could not be made into a PNG\n");
        return;
    }
    // The name in full, so the line printed says where it went, and as UTF-8: MSVC's
    // string() throws for a folder name outside the local code page.
    std::error_code unknown;
    const std::string stem = std::filesystem::absolute("lab-", unknown).u8string();
    std::string path, error;
    if (!write_whole_numbered_file(unknown ? "lab-" : stem, ".png", png, path, error)) {
        std::fprintf(stderr, "The picture could not be saved: %s\n", error.c_str());
        return;
    }
    std::printf("Saved the scene to %s\n", path.c_str());
    std::fflush(stdout);
}
