#include "camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

vec3 compute_eye()
{
    const double K = 0.017453292519943295;  // pi / 180
    const double az = static_cast<double>(azimuth) * K;
    const double el = static_cast<double>(elevation) * K;
    const double r = radius;
    return vec3(static_cast<float>((r * std::sin(az)) * std::sin(el)),
                static_cast<float>(r * std::cos(el)),
                static_cast<float>((r * std::cos(az)) * std::sin(el)));
}

mat4 projection_for(int width, int height)
{
    float width_factor = 1.0f;
    float height_factor = 1.0f;
    if (width <= height)
        height_factor = static_cast<float>(height) / static_cast<float>(width);
    else
        width_factor = static_cast<float>(width) / static_cast<float>(height);
    // glm::ortho is the right-handed projection with depth mapped to [-1, 1]:
    // x and y scaled by 2 / (r - l) and 2 / (t - b), z by 2 / (n - f).
    return glm::ortho(-10.0f * width_factor, 10.0f * width_factor,
                      -10.0f * height_factor, 10.0f * height_factor, -10.0f, 10.0f);
}
