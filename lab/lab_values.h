// The values the learner's program reads besides the geometry: the lights, the
// materials, the light switches (the panel's, the keys', a preset's) and your own
// uniforms. Their uploads, and what differs from a copy of them all (scene_values.h).
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <string>

#include "scene_values.h"

// The scene's lights and materials as the panel and the probe name them.
extern const char* const light_labels[4];     // "0 white point", ...
extern const char* const material_labels[4];  // "Wood", ...

// Writes record i of Lights (or of Materials) into its uniform buffer.
void upload_light(std::size_t i);
void upload_material(std::size_t i);
// Every record, and a frame asked for.
void upload_records();

// The first difference from `before` to the values now, read in place, as a preset
// line names it ("material 0 shininess", "light 2 on", "uniform tint"), of your
// uniforms those in use; "" when there is none.
std::string first_change(const LabValues& before);
// Puts `values` back into Lights, Materials, lightOn and kept_uniforms, and uploads them.
void restore_values(const LabValues& values);
