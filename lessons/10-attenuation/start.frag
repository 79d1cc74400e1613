#version 410 core
// Lesson 10's starting fragment shader: lesson 7's answer, the viewer's own
// lighting, as strong near the point light as far from it.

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

// How much of a light reaches this fragment along L: all of a point light's, and of a
// spot light's only what falls inside its cone; none of any other type's.
float spot_factor(Light light, vec3 L)
{
    if (light.type == PointLight)
        return 1.0;
    if (light.type != SpotLight)
        return 0.0;
    // The cosine of the angle between the light's direction and the way from the light
    // to this fragment (-L): 1 on the cone's axis, smaller the further off it.
    float along_axis = dot(-L, normalize(light.direction.xyz));
    if (along_axis < cos(radians(light.spotCutoff)))
        return 0.0;
    return pow(along_axis, light.spotExponent);
}

void main()
{
    MaterialProperties m = Materials[Material];
    vec3 N = normalize(world_normal);  // the surface's unit normal
    vec3 V = normalize(EyePosition);   // towards the orthographic camera
    vec3 colour = vec3(0.0);

    // TODO (lesson 10): the point light's diffuse and specular light weaken with its
    // distance d: times 1 / (1 + 0.05 d + 0.01 d^2).

    // Every light that is on adds its own ambient, diffuse and specular terms.
    for (int i = 0; i < min(NumLights, MaxLights); ++i) {
        if (LightOn[i] != 1)
            continue;
        Light light = Lights[i];
        vec3 L = normalize(light.position.xyz - world_position);  // towards this light
        float s = spot_factor(light, L);
        float diffuse = max(dot(N, L), 0.0);
        float specular = 0.0;
        if (diffuse > 0.0)
            specular = pow(max(dot(reflect(-L, N), V), 0.0), m.shininess);
        colour += light.ambient.rgb * m.ambient.rgb
                + s * diffuse * light.diffuse.rgb * m.diffuse.rgb
                + s * specular * light.specular.rgb * m.specular.rgb;
    }
    frag_colour = vec4(min(colour, vec3(1.0)), m.diffuse.a);
}
