#include "lights.h"

std::vector<LightProperties> Lights;
std::vector<MaterialProperties> Materials;
GLuint numLights = 0;
GLint lightOn[8] = {0, 0, 0, 0, 0, 0, 0, 0};
GLuint LightBuffers = 0;
GLuint MaterialBuffers = 0;

GLuint upload_uniform_buffer(const void* data, GLsizeiptr size)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glBufferData(GL_UNIFORM_BUFFER, size, data, GL_STATIC_DRAW);
    return buffer;
}

namespace {

MaterialProperties material(vec4 ambient, vec4 diffuse, vec4 specular, float shininess)
{
    return {ambient, diffuse, specular, shininess, {0.0f, 0.0f, 0.0f}};
}

LightProperties spot_light(vec4 colour, vec4 position)
{
    return {SpotLight, {0.0f, 0.0f, 0.0f}, vec4(0.0f, 0.0f, 0.0f, 1.0f), colour, colour, position,
            vec4(0.0f, -1.0f, 0.0f, 0.0f), 20.0f, 20.0f, {0.0f, 0.0f}};
}

}  // namespace

void build_materials()
{
    const vec4 shared_specular(0.8f, 0.6f, 0.6f, 1.0f);
    const MaterialProperties wood = material(vec4(0.66f, 0.46f, 0.16f, 1.0f),
                                             vec4(0.66f, 0.46f, 0.16f, 1.0f), shared_specular, 32.0f);
    const MaterialProperties redPlastic = material(vec4(0.3f, 0.0f, 0.0f, 1.0f),
                                                   vec4(0.6f, 0.0f, 0.0f, 1.0f), shared_specular, 32.0f);
    const MaterialProperties whitePlastic = material(vec4(0.3f, 0.3f, 0.3f, 1.0f),
                                                     vec4(0.6f, 0.6f, 0.6f, 1.0f), shared_specular, 32.0f);
    const MaterialProperties whiteAcrylic = material(vec4(0.3f, 0.3f, 0.3f, 0.6f),
                                                     vec4(0.6f, 0.6f, 0.6f, 0.6f),
                                                     vec4(0.8f, 0.6f, 0.6f, 0.6f), 32.0f);
    Materials.push_back(wood);
    Materials.push_back(redPlastic);
    Materials.push_back(whitePlastic);
    Materials.push_back(whiteAcrylic);

    MaterialBuffers = upload_uniform_buffer(
        Materials.data(), static_cast<GLsizeiptr>(Materials.size() * sizeof(MaterialProperties)));
}

void build_lights()
{
    const vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const LightProperties whitePointLight = {PointLight, {0.0f, 0.0f, 0.0f}, vec4(0.0f, 0.0f, 0.0f, 1.0f),
                                             white, white, vec4(0.0f, 5.0f, 0.0f, 1.0f),
                                             vec4(0.0f), 0.0f, 0.0f, {0.0f, 0.0f}};
    const LightProperties redSpotLight = spot_light(vec4(1.0f, 0.0f, 0.0f, 1.0f), vec4(-6.0f, 4.0f, 0.0f, 1.0f));
    const LightProperties greenSpotLight = spot_light(vec4(0.0f, 1.0f, 0.0f, 1.0f), vec4(0.0f, 4.0f, 0.0f, 1.0f));
    const LightProperties blueSpotLight = spot_light(vec4(0.0f, 0.0f, 1.0f, 1.0f), vec4(6.0f, 4.0f, 0.0f, 1.0f));
    Lights.push_back(whitePointLight);
    Lights.push_back(redSpotLight);
    Lights.push_back(greenSpotLight);
    Lights.push_back(blueSpotLight);

    numLights = static_cast<GLuint>(Lights.size());
    for (GLuint i = 0; i < numLights; ++i)
        lightOn[i] = 1;

    LightBuffers = upload_uniform_buffer(
        Lights.data(), static_cast<GLsizeiptr>(Lights.size() * sizeof(LightProperties)));
}
