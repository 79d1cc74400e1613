// The light and material records as the shaders' std140 blocks receive them, byte for
// byte: the viewer's Lights and Materials hold them, the contract grades the shaders'
// blocks against them. No GL calls, only the GL's types.
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <glm/glm.hpp>

// A light record's type, as lighting.frag tells the kinds apart (its PointLight and
// SpotLight constants hold the same values).
enum LightType : GLint { PointLight = 2, SpotLight = 3 };

// One element of the std140 "LightBuffer" array; the padding is written out so the
// record goes to the GL byte for byte.
struct LightProperties {
    GLint type;  // a LightType
    GLfloat pad1[3];
    glm::vec4 ambient;
    glm::vec4 diffuse;
    glm::vec4 specular;
    glm::vec4 position;   // world coordinates, w = 1
    glm::vec4 direction;  // world coordinates, w = 0; zero for a point light
    GLfloat spotCutoff;   // degrees: half-angle of the cone
    GLfloat spotExponent;
    GLfloat pad2[2];
};

// One element of the std140 "MaterialBuffer" array.
struct MaterialProperties {
    glm::vec4 ambient;
    glm::vec4 diffuse;
    glm::vec4 specular;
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

// The viewer makes four lights and four materials; the shaders' blocks hold that many
// records.
constexpr GLint kLightRecords = 4;
constexpr GLint kMaterialRecords = 4;
