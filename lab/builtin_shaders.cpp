// Sections: the shipped pair (generated); the debug views' fragment shader; the
// gizmos' pair; the marks of pixels that are not finite; building a built-in program.
#include "builtin_shaders.h"

#include <cstdio>
#include <string>

#include "region_labels.h"
#include "shader_loader.h"

// ---- the shipped pair, generated from the repository's files by embed_shaders.cmake ----

#include "shipped_shaders.inc"

// ---- the debug views ----

// Choices of the views:
// - The lighting is lighting.frag's, term for term: per light that is on,
//     colour += ambient + s * diffuse + s * specular
//   and the diffuse and specular views show the sums of their own terms alone, with
//   the same clamp to 1. The ambient is in neither: where nothing is clamped the
//   shaded picture is the sum of the lights' ambient (La * Ma, one colour per
//   material), the diffuse view and the specular view.
// - N.L is the geometry alone: the largest max(N.L, 0) over the lights that are on,
//   as grey (with one light on, that light's), no material and no cone.
// - The spot factor is s of each spot light that is on, in the light's diffuse
//   colour; a point light's s is 1 everywhere and is left out.
// - Every view writes the material's diffuse alpha, as the shipped shader does, so
//   the see-through octahedron stays see-through (the region labels, no view of the
//   panel's, write exact bytes instead).
namespace {

const char* const view_fragment_body = R"glsl(
#define VIEW_NORMALS 1
#define VIEW_N_DOT_L 2
#define VIEW_DIFFUSE 3
#define VIEW_SPECULAR 4
#define VIEW_SPOT 5
#define VIEW_LABELS 6
#define VIEW_PROBE 7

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

const int MaxLights = 4;
const int MaxMaterials = 4;

layout(std140) uniform LightBuffer {
    Light lights[MaxLights];
};

layout(std140) uniform MaterialBuffer {
    MaterialProperties materials[MaxMaterials];
};

uniform vec3 EyePosition;
uniform int NumLights;
uniform int LightOn[MaxLights];
uniform int Material;

in vec3 world_position;
in vec3 world_normal;

layout(location = 0) out vec4 frag_colour;

const int PointLight = 2;
const int SpotLight = 3;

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

#if VIEW == VIEW_LABELS
// The regions (LABEL_* bits) that a light that is on makes at this fragment: from the
// geometry and the light's record alone, never from any shading.
int light_regions(Light light, vec3 N, vec3 L, vec3 V, float shininess)
{
    int regions = 0;
    if (light.type == SpotLight) {
        float angle = degrees(acos(clamp(dot(-L, normalize(light.direction.xyz)), -1.0, 1.0)));
        if (angle <= light.spotCutoff)
            regions |= LABEL_SPOT_CONE;
        if (abs(angle - light.spotCutoff) <= LABEL_EDGE_DEGREES)
            regions |= LABEL_SPOT_EDGE;
        if (angle > light.spotCutoff + LABEL_EDGE_DEGREES)
            return regions;  // beyond its reach
    } else if (light.type != PointLight) {
        return regions;
    }
    if (dot(N, L) <= 0.0)
        return regions | LABEL_TURNED_AWAY;
    float phong = pow(max(dot(reflect(-L, N), V), 0.0), shininess);
    float blinn = pow(max(dot(N, normalize(L + V)), 0.0), shininess);
    if (max(phong, blinn) >= LABEL_HIGHLIGHT_LEVEL)
        regions |= LABEL_HIGHLIGHT;
    return regions;
}
#endif

#if VIEW == VIEW_PROBE
// The probe's figures (probe.h), into four float targets. With ProbeLight -1 the
// surface: its position and material, its normal (and 1: a surface shows, where the
// targets were cleared to 0), its object's place (the model matrix's translation) and
// alpha, the direction to the viewer. With ProbeLight i, light i's figures there as
// lighting.frag computes them: on or off, N.L, R.V and the spot factor, and its
// ambient, diffuse and specular terms.
uniform int ProbeLight;
uniform mat4 model_matrix;
layout(location = 1) out vec4 probe_1;
layout(location = 2) out vec4 probe_2;
layout(location = 3) out vec4 probe_3;

void main()
{
    int material = clamp(Material, 0, MaxMaterials - 1);
    MaterialProperties m = materials[material];
    vec3 N = normalize(world_normal);
    vec3 V = normalize(EyePosition);
    if (ProbeLight < 0) {
        frag_colour = vec4(world_position, float(material));
        probe_1 = vec4(N, 1.0);
        probe_2 = vec4(model_matrix[3].xyz, m.diffuse.a);
        probe_3 = vec4(V, 0.0);
        return;
    }
    int i = clamp(ProbeLight, 0, MaxLights - 1);
    Light light = lights[i];
    vec3 L = normalize(light.position.xyz - world_position);
    float n_dot_l = dot(N, L);
    float r_dot_v = dot(reflect(-L, N), V);
    float s = spot_factor(light, L);
    float specular = n_dot_l > 0.0 ? pow(max(r_dot_v, 0.0), m.shininess) : 0.0;
    frag_colour = vec4(i < min(NumLights, MaxLights) && LightOn[i] == 1 ? 1.0 : 0.0, n_dot_l, r_dot_v, s);
    probe_1 = vec4(light.ambient.rgb * m.ambient.rgb, 0.0);
    probe_2 = vec4(s * max(n_dot_l, 0.0) * light.diffuse.rgb * m.diffuse.rgb, 0.0);
    probe_3 = vec4(s * specular * light.specular.rgb * m.specular.rgb, 0.0);
}
#else
void main()
{
    MaterialProperties m = materials[clamp(Material, 0, MaxMaterials - 1)];
    vec3 N = normalize(world_normal);
#if VIEW == VIEW_NORMALS
    frag_colour = vec4(N * 0.5 + 0.5, m.diffuse.a);
#else
    vec3 V = normalize(EyePosition);
    vec3 colour = vec3(0.0);
    int regions = 0;
    for (int i = 0; i < min(NumLights, MaxLights); ++i) {
        if (LightOn[i] != 1)
            continue;
        Light light = lights[i];
        vec3 L = normalize(light.position.xyz - world_position);
        float s = spot_factor(light, L);
        float diffuse = max(dot(N, L), 0.0);
#if VIEW == VIEW_N_DOT_L
        colour = max(colour, vec3(diffuse));
#elif VIEW == VIEW_DIFFUSE
        colour += s * diffuse * light.diffuse.rgb * m.diffuse.rgb;
#elif VIEW == VIEW_SPECULAR
        float specular = 0.0;
        if (diffuse > 0.0)
            specular = pow(max(dot(reflect(-L, N), V), 0.0), m.shininess);
        colour += s * specular * light.specular.rgb * m.specular.rgb;
#elif VIEW == VIEW_SPOT
        if (light.type == SpotLight)
            colour += s * light.diffuse.rgb;
#elif VIEW == VIEW_LABELS
        regions |= light_regions(light, N, L, V, m.shininess);
#endif
    }
#if VIEW == VIEW_LABELS
    // Exact bytes: 1 + the material (the background keeps the clear colour); opaque, so
    // that the see-through octahedron's labels replace what lies behind it.
    frag_colour = vec4(float(clamp(Material, 0, MaxMaterials - 1) + 1) / 255.0, float(regions) / 255.0, 0.0, 1.0);
#else
    frag_colour = vec4(min(colour, vec3(1.0)), m.diffuse.a);
#endif
#endif
}
#endif
)glsl";

}  // namespace

std::string view_fragment_source(int view)
{
    return "#version 410 core\n#define VIEW " + std::to_string(view) + "\n" + view_fragment_body;
}

std::string probe_fragment_source() { return "#version 410 core\n#define VIEW 7\n" + std::string(view_fragment_body); }

std::string region_label_fragment_source()
{
    const int labels_view = 6;  // VIEW_LABELS
    return "#version 410 core\n#define VIEW " + std::to_string(labels_view) + "\n" + region_label_defines() +
           view_fragment_body;
}

// ---- the gizmos ----

const char* const gizmo_vertex_source = R"glsl(#version 410 core
in vec3 vWorld;   // world space
in vec2 vOffset;  // pixels on screen, from vWorld's image

uniform mat4 view_proj;   // the viewer's proj_matrix * camera_matrix
uniform vec2 pixel_size;  // one pixel in normalised device units: 2 / width, 2 / height

void main()
{
    vec4 clip = view_proj * vec4(vWorld, 1.0);
    clip.xy += vOffset * pixel_size * clip.w;
    gl_Position = clip;
}
)glsl";

const char* const gizmo_fragment_source = R"glsl(#version 410 core
uniform vec4 colour;
out vec4 frag_colour;

void main() { frag_colour = colour; }
)glsl";

// ---- the marks of pixels that are not finite ----

const char* const not_finite_vertex_source = R"glsl(#version 410 core
// A triangle that covers the window: (-1, -1), (3, -1), (-1, 3).
void main()
{
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)glsl";

// isnan and isinf are asked of the value as the float target holds it.
const char* const not_finite_fragment_source = R"glsl(#version 410 core
uniform sampler2D picture;  // the learner's frame, 32-bit float
out vec4 frag_colour;

void main()
{
    vec4 c = texelFetch(picture, ivec2(gl_FragCoord.xy), 0);
    if (any(isnan(c)))
        frag_colour = vec4(1.0, 0.0, 1.0, 1.0);
    else if (any(isinf(c)))
        frag_colour = vec4(0.0, 1.0, 1.0, 1.0);
    else
        frag_colour = vec4(vec3(0.5 * dot(clamp(c.rgb, 0.0, 1.0), vec3(0.299, 0.587, 0.114))), 1.0);
}
)glsl";

// ---- building ----

GLuint build_builtin_program(const char* name, const char* vertex, const char* fragment)
{
    const char* const sources[2] = {vertex, fragment};
    return BuildProgram(sources, [name](int stage, const std::string& log) {
        std::fprintf(
            stderr,
            stage < 2 ? "The lab's %s shader does not compile:\n%s\n" : "The lab's %s program does not link:\n%s\n",
            name, log.c_str());
    });
}
