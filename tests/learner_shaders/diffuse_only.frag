#version 410 core
// Lambert only: no highlights, so no use for the eye.

struct Light {
    int type;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;
    vec4 direction;
    float spotCutoff;
    float spotExponent;
};

struct MaterialProperties {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float shininess;
};

layout(std140) uniform LightBuffer {
    Light lights[4];
};

layout(std140) uniform MaterialBuffer {
    MaterialProperties materials[4];
};

uniform int NumLights;
uniform int LightOn[4];
uniform int Material;

in vec3 fragPos;
in vec3 fragNormal;
out vec4 colour;

void main()
{
    vec3 N = normalize(fragNormal);
    vec3 result = vec3(0.0);
    for (int i = 0; i < NumLights; i++) {
        if (LightOn[i] != 1)
            continue;
        vec3 L = normalize(lights[i].position.xyz - fragPos);
        result += lights[i].ambient.rgb * materials[Material].ambient.rgb;
        result += max(dot(N, L), 0.0) * lights[i].diffuse.rgb * materials[Material].diffuse.rgb;
    }
    colour = vec4(result, materials[Material].diffuse.a);
}
