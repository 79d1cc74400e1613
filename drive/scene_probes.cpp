#include "scene_probes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "camera.h"
#include "child_process.h"
#include "x_window.h"

Spot on_screen(vec3 world, CameraAngles camera, int width, int height)
{
    const CameraAngles kept = {azimuth, elevation};
    azimuth = camera.azimuth;
    elevation = camera.elevation;
    const mat4 view = glm::lookAt(compute_eye(), center, up);
    azimuth = kept.azimuth;
    elevation = kept.elevation;
    const vec4 clip = projection_for(width, height) * view * vec4(world, 1.0f);
    return {static_cast<int>((clip.x / clip.w + 1.0f) / 2.0f * static_cast<float>(width)),
            static_cast<int>((1.0f - clip.y / clip.w) / 2.0f * static_cast<float>(height))};
}

bool background(Rgb c) { return near(c, {102, 102, 102}); }
bool wood(Rgb c) { return c.r > c.g && c.g > c.b && c.b * 2 < c.r && c.r > 60; }
bool red(Rgb c) { return c.r > 60 && c.g <= 12 && c.b <= 12; }
bool white(Rgb c) { return !(c.r > 2 * c.b && c.r > 40); }
bool see_through(Rgb c) { return c.b >= c.g + 4 && c.r >= c.g + 8; }

std::pair<int, int> run_along(const Image& image, vec3 from, vec3 to, int samples, bool (*looks)(Rgb),
                              CameraAngles camera)
{
    int first = -1, last = -1;
    for (int i = 0; i < samples; ++i) {
        const vec3 world = from + (to - from) * (static_cast<float>(i) / static_cast<float>(samples - 1));
        const Spot at = on_screen(world, camera, image.width, image.height);
        if (!looks(pixel(image, at.x, at.y)))
            continue;
        if (last != -1 && last != i)
            return {-1, -1};
        if (first == -1)
            first = i;
        last = i + 1;
    }
    return {first, last};
}

Image drawn_scene(const std::string& window, double seconds)
{
    Image image;
    for (double waited = 0; waited < seconds; waited += 0.1) {
        image = screenshot(window);
        if (background(pixel(image, 5, 5)))
            break;
        sleep_seconds(0.1);
    }
    return image;
}

Region region_of(vec3 low, vec3 high)
{
    Region r = {10000, 10000, -1, -1};
    for (int corner = 0; corner < 8; ++corner) {
        const vec3 p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        const Spot s = on_screen(p);
        r = {std::min(r.x0, s.x), std::min(r.y0, s.y), std::max(r.x1, s.x), std::max(r.y1, s.y)};
    }
    return r;
}

bool same_in(const Image& a, const Image& b, Region r)
{
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            if (!near(pixel(a, x, y), pixel(b, x, y)))
                return false;
    return true;
}

bool moves_in(const std::string& window, Region r)
{
    const Image a = screenshot(window);
    sleep_seconds(0.11);
    const Image b = screenshot(window);
    sleep_seconds(0.13);
    const Image c = screenshot(window);
    return !(same_in(a, b, r) && same_in(b, c, r));
}

Spot centre_of_bluest(const Image& image, Region r)
{
    int most = -1, count = 0;
    long sum_x = 0, sum_y = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            const int blue = pixel(image, x, y).b;
            if (blue > most) {
                most = blue;
                count = 0;
                sum_x = sum_y = 0;
            }
            if (blue == most) {
                ++count;
                sum_x += x;
                sum_y += y;
            }
        }
    return {static_cast<int>(std::lround(static_cast<double>(sum_x) / count)),
            static_cast<int>(std::lround(static_cast<double>(sum_y) / count))};
}

vec3 reflection_of_light(vec3 light, float top, vec4 towards)
{
    const vec3 mirror(light.x, 2.0f * top - light.y, light.z);
    const vec3 along = towards.w == 0.0f ? vec3(towards) : vec3(towards) - mirror;
    return mirror + along * ((top - mirror.y) / along.y);
}
