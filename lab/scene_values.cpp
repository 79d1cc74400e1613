#include "scene_values.h"

#include <cstring>

#include "lights.h"

LabValues current_values()
{
    LabValues values{Lights, Materials, {}, kept_uniforms};
    std::memcpy(values.on, lightOn, sizeof lightOn);
    return values;
}

void put_values(const LabValues& values)
{
    Lights = values.lights;
    Materials = values.materials;
    std::memcpy(lightOn, values.on, sizeof lightOn);
    kept_uniforms = values.uniforms;
}
