// "Copy as C++": the current lights and materials as the initialisers of
// scene_lights() and scene_materials() in app/lights.cpp, character for character, so
// that a learner can paste what they found over them. No GL.
#pragma once

#include <cstddef>
#include <string>

// Record `index` of Materials, or of Lights, as its initialiser there.
std::string material_as_cpp(std::size_t index);
std::string light_as_cpp(std::size_t index);

// Every material, then every light, under a line saying where they go.
std::string records_as_cpp();
