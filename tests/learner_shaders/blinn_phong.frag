#version 410 core
// Blinn-Phong with the halfway vector, all four lights, spot cones in degrees.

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

struct MaterialProps {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float shininess;
};

const int MaxLights = 4;

layout(std140) uniform LightBuffer {
    Light lights[MaxLights];
};

layout(std140) uniform MaterialBuffer {
    MaterialProps materials[4];
};

uniform int NumLights;
uniform int LightOn[MaxLights];
uniform int Material;
uniform vec3 EyePosition;

in vec3 fragPos;
in vec3 fragNormal;
out vec4 colour;

void main()
{
    MaterialProps m = materials[Material];
    vec3 N = normalize(fragNormal);
    vec3 V = normalize(EyePosition);
    vec3 result = vec3(0.0);
    for (int i = 0; i < NumLights; i++) {
        if (LightOn[i] == 0)
            continue;
        vec3 L = normalize(lights[i].position.xyz - fragPos);
        float spot = 1.0;
        if (lights[i].type == 3) {
            float c = dot(-L, normalize(lights[i].direction.xyz));
            spot = c < cos(radians(lights[i].spotCutoff)) ? 0.0 : pow(c, lights[i].spotExponent);
        }
        vec3 H = normalize(L + V);
        float diff = max(dot(N, L), 0.0);
        float spec = diff > 0.0 ? pow(max(dot(N, H), 0.0), m.shininess) : 0.0;
        result += lights[i].ambient.rgb * m.ambient.rgb;
        result += spot * diff * lights[i].diffuse.rgb * m.diffuse.rgb;
        result += spot * spec * lights[i].specular.rgb * m.specular.rgb;
    }
    colour = vec4(min(result, vec3(1.0)), m.diffuse.a);
}
