// The four lights and four materials, and their uniform buffers (the records
// themselves are the contract's, records.h).
#pragma once

#include <GL/glew.h>

#include <vector>

#include "records.h"

enum MaterialIndex : GLuint { Wood = 0, RedPlastic = 1, WhitePlastic = 2, WhiteAcrylic = 3 };

extern std::vector<LightProperties> Lights;        // light i is switched by digit key i
extern std::vector<MaterialProperties> Materials;  // indexed by MaterialIndex
extern GLuint numLights;                           // number of elements of Lights
extern GLint lightOn[8];                           // per light: 1 on, 0 off
extern GLuint LightBuffers;                        // uniform buffer holding Lights
extern GLuint MaterialBuffers;                     // uniform buffer holding Materials

// A new uniform buffer holding `size` bytes from `data`, left bound to GL_UNIFORM_BUFFER.
GLuint upload_uniform_buffer(const void* data, GLsizeiptr size);

// The scene's own records, in index order: what start-up builds (and the lab's Reset
// puts back).
std::vector<MaterialProperties> scene_materials();
std::vector<LightProperties> scene_lights();

// Fill Materials and upload it to MaterialBuffers.
void build_materials();
// Fill Lights, switch every light on and upload Lights to LightBuffers.
void build_lights();
