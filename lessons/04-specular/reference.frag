#version 410 core
// Lesson 4's answer: the white point light's ambient, diffuse and specular (Phong)
// light.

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

    vec3 N = normalize(world_normal);                          // the surface's unit normal
    vec3 L = normalize(light.position.xyz - world_position);  // the unit vector towards the light
    // The camera is orthographic: it looks along one direction, so the way towards the
    // viewer is the same for every fragment, from the origin towards EyePosition.
    vec3 V = normalize(EyePosition);

    // Diffuse (Lambert): the cosine of the angle between N and L; none when turned away.
    float diffuse = max(dot(N, L), 0.0);
    // Specular (Phong): the light's mirror direction against V, sharpened by the
    // shininess; none where the surface faces away from the light.
    float specular = 0.0;
    if (diffuse > 0.0)
        specular = pow(max(dot(reflect(-L, N), V), 0.0), m.shininess);

    vec3 colour = light.ambient.rgb * m.ambient.rgb
                + diffuse * light.diffuse.rgb * m.diffuse.rgb
                + specular * light.specular.rgb * m.specular.rgb;

    frag_colour = vec4(min(colour, vec3(1.0)), m.diffuse.a);
}
