#version 410 core
// Lighting fragment shader: per-fragment Phong lighting in world space.
// For every light i below NumLights whose LightOn[i] is 1:
//   colour += La * Ma                                         (ambient)
//           + s * Ld * Md * max(N.L, 0)                       (diffuse)
//           + s * Ls * Ms * max(R.V, 0)^shininess, if N.L > 0  (specular)
// with N the unit normal, L the unit vector to the light, V the unit vector towards
// the viewer and R = reflect(-L, N). s is 1 for a point light (type 2). For a spot
// light (type 3) with unit direction D, s = (-L.D)^spotExponent inside the cone whose
// half-angle is spotCutoff degrees about D (-L.D >= cos(spotCutoff)), and 0 outside.
// The projection is orthographic, so V is one direction for the whole picture: the
// camera orbits the origin and looks at it, so V = normalize(EyePosition). (The
// vector from a fragment to EyePosition would not do: that eye is a point inside the
// scene, two units from the origin.)
// The alpha is the material's diffuse alpha, so WhiteAcrylic (0.6) is see-through.

struct Light {
    int type;            // 2 point light, 3 spot light
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;       // world space, w = 1
    vec4 direction;      // world space, w = 0
    float spotCutoff;    // degrees: half-angle of the cone
    float spotExponent;  // falloff inside the cone
};

struct MaterialProperties {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float shininess;
};

const int MaxLights = 4;
const int MaxMaterials = 4;

layout(std140) uniform LightBuffer {
    Light lights[MaxLights];
};

layout(std140) uniform MaterialBuffer {
    MaterialProperties materials[MaxMaterials];
};

uniform vec3 EyePosition;      // world space; the camera looks from it at the origin
uniform int NumLights;
uniform int LightOn[MaxLights];  // 1 on, 0 off
uniform int Material;          // index into materials

in vec3 world_position;
in vec3 world_normal;

out vec4 frag_colour;

const int PointLight = 2;
const int SpotLight = 3;

// How much of light i reaches this fragment along L: 1 for a point light, the cone
// falloff for a spot light, 0 for any other type.
float spot_factor(Light light, vec3 L)
{
    if (light.type == PointLight)
        return 1.0;
    if (light.type != SpotLight)
        return 0.0;
    float along_axis = dot(-L, normalize(light.direction.xyz));
    if (along_axis < cos(radians(light.spotCutoff)))
        return 0.0;
    return pow(along_axis, light.spotExponent);
}

void main()
{
    MaterialProperties m = materials[clamp(Material, 0, MaxMaterials - 1)];
    vec3 N = normalize(world_normal);
    vec3 V = normalize(EyePosition);
    vec3 colour = vec3(0.0);

    for (int i = 0; i < min(NumLights, MaxLights); ++i) {
        if (LightOn[i] != 1)
            continue;
        Light light = lights[i];
        vec3 L = normalize(light.position.xyz - world_position);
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
