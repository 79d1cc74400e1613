#version 410 core
// Colours as vec3, padded where std140 would otherwise move the next member.

struct Light {
    int type;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    vec4 position;
    vec3 direction;
    float pad;
    float spotCutoff;
    float spotExponent;
};

struct MaterialProperties {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float pad;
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
uniform vec3 EyePosition;

in vec3 fragPos;
in vec3 fragNormal;
out vec4 colour;

void main()
{
    MaterialProperties m = materials[Material];
    vec3 N = normalize(fragNormal);
    vec3 V = normalize(EyePosition);
    vec3 result = vec3(0.0);
    for (int i = 0; i < NumLights; i++) {
        if (LightOn[i] != 1)
            continue;
        vec3 L = normalize(lights[i].position.xyz - fragPos);
        float spot = 1.0;
        if (lights[i].type == 3) {
            float c = dot(-L, normalize(lights[i].direction));
            spot = c < cos(radians(lights[i].spotCutoff)) ? 0.0 : pow(c, lights[i].spotExponent);
        }
        float diff = max(dot(N, L), 0.0);
        float spec = diff > 0.0 ? pow(max(dot(reflect(-L, N), V), 0.0), m.shininess) : 0.0;
        result += lights[i].ambient * m.ambient + spot * (diff * lights[i].diffuse * m.diffuse + spec * lights[i].specular * m.specular);
    }
    colour = vec4(result, 1.0);
}
