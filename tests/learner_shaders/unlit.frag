#version 410 core
// A first step: each object in its material's diffuse colour.

struct MaterialProperties {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float shininess;
};

layout(std140) uniform MaterialBuffer {
    MaterialProperties materials[4];
};

uniform int Material;

out vec4 colour;

void main()
{
    colour = materials[Material].diffuse;
}
