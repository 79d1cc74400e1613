#include "frame_rounds.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "scene.h"

namespace {

struct Spread {
    double median, min, max;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

double frames_per_second(void (*frame)(), int frames)
{
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    glFinish();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return frames / seconds.count();
}

}  // namespace

std::vector<unsigned char> back_buffer()
{
    std::vector<unsigned char> pixels(static_cast<size_t>(ww) * static_cast<size_t>(hh) * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, ww, hh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int largest_difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

void run_rounds(std::vector<Variant>& variants, int rounds, int frames)
{
    for (Variant& v : variants)
        frames_per_second(v.frame, frames / 4);  // warm-up
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < variants.size(); ++k) {
            Variant& v = variants[(static_cast<size_t>(r) + k) % variants.size()];
            v.fps.push_back(frames_per_second(v.frame, frames));
        }
}

void print_rounds(const std::vector<Variant>& variants, const Variant& baseline, const std::string& extra_name,
                  const std::string& extra)
{
    const char* b = baseline.name;
    std::printf("variant fps_median fps_min fps_max x_%s_median x_%s_min x_%s_max%s%s\n", b, b, b,
                extra_name.empty() ? "" : " ", extra_name.c_str());
    for (const Variant& v : variants) {
        std::vector<double> ratios;
        for (size_t r = 0; r < v.fps.size(); ++r)
            ratios.push_back(v.fps[r] / baseline.fps[r]);
        const Spread fps = spread(v.fps), ratio = spread(ratios);
        std::printf("%s %.1f %.1f %.1f %.3f %.3f %.3f%s%s\n", v.name, fps.median, fps.min, fps.max, ratio.median,
                    ratio.min, ratio.max, extra.empty() ? "" : " ", extra.c_str());
    }
}
