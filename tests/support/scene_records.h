// The scene's own lights and materials put back into the process-wide records, with
// its four lights switched on, for the tests that change them.
#pragma once

#include <GL/glew.h>

#include <cstring>
#include <vector>

#include "lights.h"
#include "records.h"

inline void use_scene_records()
{
    Lights = scene_lights();
    Materials = scene_materials();
    const GLint on[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    std::memcpy(lightOn, on, sizeof on);
}
