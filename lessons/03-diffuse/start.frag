#version 410 core
// Lesson 3's starting fragment shader: lesson 2's answer, the white point light's
// ambient light.

// The records the viewer sends, in the layout of its std140 blocks (the README's
// shader contract). The member names are free; these are the scene's own.
struct Light {
    int type;            // 2 point light, 3 spot light
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;       // world space, w = 1
    vec4 direction;      // world space, w = 0: where a spot light points
    float spotCutoff;    // degrees: the half-angle of a spot light's cone
    float spotExponent;  // how fast a spot light fades inside its cone
};

struct MaterialProperties {
    vec4 ambient;
    vec4 diffuse;  // its alpha is the object's: the acrylic's 0.6 makes it see-through
    vec4 specular;
    float shininess;
};

const int MaxLights = 4;
const int MaxMaterials = 4;

layout(std140) uniform LightBuffer {
    Light Lights[MaxLights];  // 0 the white point light; 1, 2, 3 the red, green, blue spot lights
};

layout(std140) uniform MaterialBuffer {
    MaterialProperties Materials[MaxMaterials];  // 0 wood, 1 red plastic, 2 white plastic, 3 white acrylic
};

uniform vec3 EyePosition;        // world space: the camera, which looks from it at the origin
uniform int NumLights;           // how many records Lights holds: 4
uniform int LightOn[MaxLights];  // per light: 1 on, 0 off (the keys 0 to 3)
uniform int Material;            // which record of Materials this object is drawn in

const int PointLight = 2;
const int SpotLight = 3;

in vec3 world_position;  // world space
in vec3 world_normal;    // world space; no longer of unit length once interpolated

out vec4 frag_colour;

void main()
{
    MaterialProperties m = Materials[Material];
    Light light = Lights[0];  // the white point light

    // TODO (lesson 3): add the point light's diffuse light, max(N.L, 0) * Ld * Md, with N
    // the unit normal and L the unit vector from this fragment towards the light.

    // Ambient: light from everywhere at once, the same over the whole object.
    vec3 colour = light.ambient.rgb * m.ambient.rgb;

    frag_colour = vec4(min(colour, vec3(1.0)), m.diffuse.a);
}
