#include "scene.h"

bool cube_slide = true;
float cube_dir = 1.0f;
float cube_slps = 3.0f;
bool sphere_bounce = true;
float sphere_dir = 1.0f;
float sphere_bps = 3.0f;
bool pyr_spin = true;
float pyr_dps = 360.0f;
vec3 cube_pos = vec3(-6.0f, 0.5f, 0.0f);
vec3 sphere_pos = vec3(0.0f, 1.0f, -0.5f);
vec3 pyr_pos = vec3(6.0f, 1.0f, -0.5f);
float pyr_ang = 0.0f;
float cube_angle = 0.0f;
vec3 axis = vec3(0.0f, 1.0f, 0.0f);

float azimuth = 45.0f;
float daz = 2.0f;
float elevation = 53.5f;
float del = 2.0f;
float radius = 2.0f;
vec3 eye = vec3(1.0f, 1.0f, 1.0f);
vec3 center = vec3(0.0f, 0.0f, 0.0f);
vec3 up = vec3(0.0f, 1.0f, 0.0f);

int ww = 0;
int hh = 0;
double elTime = 0.0;

mat4 proj_matrix = mat4(0.0f);
mat4 camera_matrix = mat4(0.0f);
mat4 model_matrix = mat4(0.0f);
mat4 normal_matrix = mat4(0.0f);

namespace {

// Moves `coord` by dir * speed * dt and bounces it between `low` and `high`:
// an overshoot stops exactly on the bound and turns the direction round.
void bounce_between(float& coord, float& dir, float speed, double dt, double low, double high)
{
    const double step = static_cast<double>(dir * speed) * dt;
    coord = static_cast<float>(coord + step);
    if (coord > high) {
        coord = static_cast<float>(high);
        dir *= -1.0f;
    } else if (coord < low) {
        coord = static_cast<float>(low);
        dir *= -1.0f;
    }
}

}  // namespace

void advance_animations(double dt)
{
    if (cube_slide)
        bounce_between(cube_pos.z, cube_dir, cube_slps, dt, -1.5, 0.5);
    if (sphere_bounce)
        bounce_between(sphere_pos.y, sphere_dir, sphere_bps, dt, 1.0, 2.5);
    if (pyr_spin) {
        pyr_ang = static_cast<float>(pyr_ang + pyr_dps * dt);
        if (pyr_ang > 360.0)
            pyr_ang -= 360.0f;
    }
}
