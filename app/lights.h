// The four lights and four materials, and their uniform buffers.
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <vector>

#include "scene.h"

enum MaterialIndex : GLuint { Wood = 0, RedPlastic = 1, WhitePlastic = 2, WhiteAcrylic = 3 };

// A light record's type, as lighting.frag tells the kinds apart (its PointLight and
// SpotLight constants hold the same values).
enum LightType : GLint { PointLight = 2, SpotLight = 3 };

// One element of the std140 "LightBuffer" array; the padding is written out so the
// record goes to the GL byte for byte.
struct LightProperties {
    GLint type;          // a LightType
    GLfloat pad1[3];
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;       // world coordinates, w = 1
    vec4 direction;      // world coordinates, w = 0; zero for a point light
    GLfloat spotCutoff;  // degrees: half-angle of the cone
    GLfloat spotExponent;
    GLfloat pad2[2];
};

// One element of the std140 "MaterialBuffer" array.
struct MaterialProperties {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    GLfloat shininess;
    GLfloat pad[3];
};

static_assert(sizeof(LightProperties) == 112, "std140 light stride");
static_assert(offsetof(LightProperties, ambient) == 16, "std140 light layout");
static_assert(offsetof(LightProperties, diffuse) == 32, "std140 light layout");
static_assert(offsetof(LightProperties, specular) == 48, "std140 light layout");
static_assert(offsetof(LightProperties, position) == 64, "std140 light layout");
static_assert(offsetof(LightProperties, direction) == 80, "std140 light layout");
static_assert(offsetof(LightProperties, spotCutoff) == 96, "std140 light layout");
static_assert(offsetof(LightProperties, spotExponent) == 100, "std140 light layout");
static_assert(sizeof(MaterialProperties) == 64, "std140 material stride");
static_assert(offsetof(MaterialProperties, diffuse) == 16, "std140 material layout");
static_assert(offsetof(MaterialProperties, specular) == 32, "std140 material layout");
static_assert(offsetof(MaterialProperties, shininess) == 48, "std140 material layout");

// build_lights makes four lights and build_materials four materials; the shaders'
// blocks hold that many records.
constexpr GLint kLightRecords = 4;
constexpr GLint kMaterialRecords = 4;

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
