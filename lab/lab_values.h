// The values the learner's program reads besides the geometry: the lights, the
// materials, the light switches (the panel's, the keys', a preset's) and your own
// uniforms. Their uploads, and a copy of them all, to compare and to put back.
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <string>
#include <vector>

#include "records.h"
#include "user_uniforms.h"

// The scene's lights and materials as the panel and the probe name them.
extern const char* const light_labels[4];     // "0 white point", ...
extern const char* const material_labels[4];  // "Wood", ...

// Writes record i of Lights (or of Materials) into its uniform buffer.
void upload_light(std::size_t i);
void upload_material(std::size_t i);
// Every record, and a frame asked for.
void upload_records();

struct LabValues {
    std::vector<LightProperties> lights;
    std::vector<MaterialProperties> materials;
    GLint on[8];
    std::vector<UserUniform> uniforms;  // kept_uniforms
};

LabValues current_values();
// The first difference from `before` to the values now, read in place, as a preset
// line names it ("material 0 shininess", "light 2 on", "uniform tint"), of your
// uniforms those in use; "" when there is none.
std::string first_change(const LabValues& before);
// Puts `values` back into Lights, Materials, lightOn and kept_uniforms, and uploads them.
void restore_values(const LabValues& values);
