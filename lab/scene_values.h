// The values the learner's program reads besides the geometry (the lights, the
// materials, the light switches and your own uniforms) as one copy: to compare with
// the values now, to fill from a preset, to put back. No GL: lab_values.h uploads.
#pragma once

#include <GL/glew.h>

#include <vector>

#include "records.h"
#include "user_uniforms.h"

struct LabValues {
    std::vector<LightProperties> lights;        // Lights
    std::vector<MaterialProperties> materials;  // Materials
    GLint on[8];                                // lightOn
    std::vector<UserUniform> uniforms;          // kept_uniforms
};

// A copy of Lights, Materials, lightOn and kept_uniforms.
LabValues current_values();
// Puts `values` into Lights, Materials, lightOn and kept_uniforms (not uploaded).
void put_values(const LabValues& values);
