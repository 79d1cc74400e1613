#version 410 core
// The first light only (the white point light), its block one record long.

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

layout(std140) uniform LightBuffer {
    Light light;
};

in vec3 fragPos;
in vec3 fragNormal;
out vec4 colour;

void main()
{
    vec3 L = normalize(light.position.xyz - fragPos);
    colour = vec4(max(dot(normalize(fragNormal), L), 0.0) * light.diffuse.rgb, 1.0);
}
