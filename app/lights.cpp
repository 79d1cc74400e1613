#include "lights.h"

#include "scene.h"

// After the upload the buffer is a separate copy: changing a record here does not reach the GPU,
// and changing the number of records would make the bound range disagree with the buffer.
std::vector<LightProperties> Lights;
std::vector<MaterialProperties> Materials;
GLuint numLights = 0;
// One switch per light, 1 for on, at the same index as in `Lights`. The array has eight slots, so
// the scene may hold at most eight lights.
GLint lightOn[8] = {0, 0, 0, 0, 0, 0, 0, 0};
GLuint LightBuffers = 0;
GLuint MaterialBuffers = 0;

// Creates a buffer, fills it and returns its name, which the caller keeps. glBufferData copies the
// bytes, so `data` need only last for this call. The new buffer stays bound to GL_UNIFORM_BUFFER.
GLuint upload_uniform_buffer(const void* data, GLsizeiptr size)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glBufferData(GL_UNIFORM_BUFFER, size, data, GL_STATIC_DRAW);
    return buffer;
}

// The records are written out member by member, one a line, in the shape the lab's
// "Copy as C++" prints, so that what a learner finds there can be pasted over them.
std::vector<MaterialProperties> scene_materials()
{
    // The padding rounds the record up to a multiple of 16 bytes, as std140 does for array
    // elements: three colours take 48, the shininess 4 and the padding 12, 64 in all.
    const MaterialProperties wood = {vec4(0.66f, 0.46f, 0.16f, 1.0f),  // ambient
                                     vec4(0.66f, 0.46f, 0.16f, 1.0f),  // diffuse
                                     vec4(0.8f, 0.6f, 0.6f, 1.0f),     // specular
                                     32.0f,                            // shininess
                                     {0.0f, 0.0f, 0.0f}};              // padding

    const MaterialProperties redPlastic = {vec4(0.3f, 0.0f, 0.0f, 1.0f),  // ambient
                                           vec4(0.6f, 0.0f, 0.0f, 1.0f),  // diffuse
                                           vec4(0.8f, 0.6f, 0.6f, 1.0f),  // specular
                                           32.0f,                         // shininess
                                           {0.0f, 0.0f, 0.0f}};           // padding

    const MaterialProperties whitePlastic = {vec4(0.3f, 0.3f, 0.3f, 1.0f),  // ambient
                                             vec4(0.6f, 0.6f, 0.6f, 1.0f),  // diffuse
                                             vec4(0.8f, 0.6f, 0.6f, 1.0f),  // specular
                                             32.0f,                         // shininess
                                             {0.0f, 0.0f, 0.0f}};           // padding

    // The one material with an alpha below 1. Where a fragment comes out with alpha 0.6, the blend
    // function keeps 0.4 of the colour behind it.
    const MaterialProperties whiteAcrylic = {vec4(0.3f, 0.3f, 0.3f, 0.6f),  // ambient
                                             vec4(0.6f, 0.6f, 0.6f, 0.6f),  // diffuse
                                             vec4(0.8f, 0.6f, 0.6f, 0.6f),  // specular
                                             32.0f,                         // shininess
                                             {0.0f, 0.0f, 0.0f}};           // padding
    // The order is part of the interface: draw_mat_object passes the material as a bare number, so
    // a new record belongs at the end unless the material constants change too.
    return {wood, redPlastic, whitePlastic, whiteAcrylic};
}

std::vector<LightProperties> scene_lights()
{
    // With a 4-byte type, the padding after it puts the first colour at byte 16, where a std140
    // vec4 may start. Positions have w = 1 and directions w = 0, so a translation would move the
    // former and leave the latter alone.
    const LightProperties whitePointLight = {PointLight,                    // type
                                             {0.0f, 0.0f, 0.0f},            // padding
                                             vec4(0.0f, 0.0f, 0.0f, 1.0f),  // ambient
                                             vec4(1.0f, 1.0f, 1.0f, 1.0f),  // diffuse
                                             vec4(1.0f, 1.0f, 1.0f, 1.0f),  // specular
                                             vec4(0.0f, 5.0f, 0.0f, 1.0f),  // position
                                             vec4(0.0f, 0.0f, 0.0f, 0.0f),  // direction
                                             0.0f,                          // spotCutoff
                                             0.0f,                          // spotExponent
                                             {0.0f, 0.0f}};                 // padding

    // The three spot lights point straight down from a height of 4, in a row at x = -6, 0 and 6.
    const LightProperties redSpotLight = {SpotLight,                      // type
                                          {0.0f, 0.0f, 0.0f},             // padding
                                          vec4(0.0f, 0.0f, 0.0f, 1.0f),   // ambient
                                          vec4(1.0f, 0.0f, 0.0f, 1.0f),   // diffuse
                                          vec4(1.0f, 0.0f, 0.0f, 1.0f),   // specular
                                          vec4(-6.0f, 4.0f, 0.0f, 1.0f),  // position
                                          vec4(0.0f, -1.0f, 0.0f, 0.0f),  // direction
                                          20.0f,                          // spotCutoff
                                          20.0f,                          // spotExponent
                                          {0.0f, 0.0f}};                  // padding

    const LightProperties greenSpotLight = {SpotLight,                      // type
                                            {0.0f, 0.0f, 0.0f},             // padding
                                            vec4(0.0f, 0.0f, 0.0f, 1.0f),   // ambient
                                            vec4(0.0f, 1.0f, 0.0f, 1.0f),   // diffuse
                                            vec4(0.0f, 1.0f, 0.0f, 1.0f),   // specular
                                            vec4(0.0f, 4.0f, 0.0f, 1.0f),   // position
                                            vec4(0.0f, -1.0f, 0.0f, 0.0f),  // direction
                                            20.0f,                          // spotCutoff
                                            20.0f,                          // spotExponent
                                            {0.0f, 0.0f}};                  // padding

    const LightProperties blueSpotLight = {SpotLight,                      // type
                                           {0.0f, 0.0f, 0.0f},             // padding
                                           vec4(0.0f, 0.0f, 0.0f, 1.0f),   // ambient
                                           vec4(0.0f, 0.0f, 1.0f, 1.0f),   // diffuse
                                           vec4(0.0f, 0.0f, 1.0f, 1.0f),   // specular
                                           vec4(6.0f, 4.0f, 0.0f, 1.0f),   // position
                                           vec4(0.0f, -1.0f, 0.0f, 0.0f),  // direction
                                           20.0f,                          // spotCutoff
                                           20.0f,                          // spotExponent
                                           {0.0f, 0.0f}};                  // padding
    // The position in this list is also the switch index: keys 0 to 3 toggle white, red, green and
    // blue in this order.
    return {whitePointLight, redSpotLight, greenSpotLight, blueSpotLight};
}

void build_materials()
{
    // The global is filled before the upload, which takes both its address and its size from it.
    Materials = scene_materials();
    MaterialBuffers =
        upload_uniform_buffer(Materials.data(), static_cast<GLsizeiptr>(Materials.size() * sizeof(MaterialProperties)));
}

void build_lights()
{
    Lights = scene_lights();
    // Counted from the list, so the loop below, the uniforms and the upload follow when a light is
    // added.
    numLights = static_cast<GLuint>(Lights.size());
    // The scene starts with its four lights on, and the slots beyond them stay 0.
    for (GLuint i = 0; i < numLights; ++i)
        lightOn[i] = 1;

    LightBuffers =
        upload_uniform_buffer(Lights.data(), static_cast<GLsizeiptr>(Lights.size() * sizeof(LightProperties)));
}
