#version 410 core
// Macros and branches around the layout qualifiers.
#define STD140 layout(std140)
#define BLOCK(name, type) uniform name { type records[4]; }
#define USE_STD140 \
    1
#if defined(USE_STD140) && __VERSION__ >= 400 && (2 + 3) * 2 == 10
STD140 uniform;
#elif 0
layout(shared) uniform;
#else
layout(packed) uniform;
#endif
#ifndef GL_ES
struct Material { vec4 colour; };
BLOCK(MaterialBuffer, Material);
#endif
#undef STD140
const int MaxLights = 4;
uniform int LightOn[MaxLights];
out vec4 colour;
void main() { colour = records[0].colour * float(LightOn[0]); }
