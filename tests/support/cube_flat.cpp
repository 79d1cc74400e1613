#include "cube_flat.h"

#include <cstddef>

#include "scene.h"

const std::string kLastLine = "frag_colour = vec4(min(colour, vec3(1.0)), m.diffuse.a);";

std::string cube_in(const std::string& shipped, const std::string& rgb)
{
    std::string text = shipped;
    const std::size_t at = text.find(kLastLine);
    if (at == std::string::npos)
        return "";
    text.replace(at, kLastLine.size(),
                 "frag_colour = Material == 1 ? vec4(" + rgb + ", 1.0) : vec4(min(colour, vec3(1.0)), m.diffuse.a);");
    return text;
}

Region cube_track() { return region_of(vec3(-6.5f, 0.0f, -2.0f), vec3(-5.5f, 1.0f, 1.0f)); }

int count_like(const Image& image, Region r, Rgb colour)
{
    int count = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            count += near(pixel(image, x, y), colour) ? 1 : 0;
    return count;
}
