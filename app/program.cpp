#include "program.h"

#include "shader_contract.h"

const char* const lighting_vertex_shader = "../lighting.vert";
const char* const lighting_frag_shader = "../lighting.frag";

GLuint lighting_program = 0;
GLint lighting_vPos = -1;
GLint lighting_vNorm = -1;
GLint lighting_proj_mat_loc = -1;
GLint lighting_camera_mat_loc = -1;
GLint lighting_norm_mat_loc = -1;
GLint lighting_model_mat_loc = -1;
GLuint lighting_lights_block_idx = GL_INVALID_INDEX;
GLuint lighting_materials_block_idx = GL_INVALID_INDEX;
GLint lighting_material_loc = -1;
GLint lighting_num_lights_loc = -1;
GLint lighting_light_on_loc = -1;
GLint lighting_eye_loc = -1;

namespace {

// The variable that holds each contract name's lookup, in the contract's order.
struct LookupVariable {
    const char* name;     // the contract's name
    GLint* location;      // an attribute's or a uniform's; else null
    GLuint* block_index;  // a block's; else null
};

constexpr LookupVariable lookup_variables[] = {
    {"vPosition", &lighting_vPos, nullptr},
    {"vNormal", &lighting_vNorm, nullptr},
    {"proj_matrix", &lighting_proj_mat_loc, nullptr},
    {"camera_matrix", &lighting_camera_mat_loc, nullptr},
    {"normal_matrix", &lighting_norm_mat_loc, nullptr},
    {"model_matrix", &lighting_model_mat_loc, nullptr},
    {"LightBuffer", nullptr, &lighting_lights_block_idx},
    {"MaterialBuffer", nullptr, &lighting_materials_block_idx},
    {"Material", &lighting_material_loc, nullptr},
    {"NumLights", &lighting_num_lights_loc, nullptr},
    {"LightOn", &lighting_light_on_loc, nullptr},
    {"EyePosition", &lighting_eye_loc, nullptr},
};

constexpr bool same_text(const char* a, const char* b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

constexpr bool follows_the_contract()
{
    if (sizeof lookup_variables / sizeof lookup_variables[0] != shader_contract_size)
        return false;
    for (int i = 0; i < shader_contract_size; ++i)
        if (!same_text(lookup_variables[i].name, shader_contract[i].name))
            return false;
    return true;
}
static_assert(follows_the_contract(), "one lookup variable for each name of the contract, in its table's order");

}  // namespace

GLint lighting_lookup(int i)
{
    const LookupVariable& v = lookup_variables[i];
    return v.block_index ? static_cast<GLint>(*v.block_index) : *v.location;
}

void set_lighting_lookup(int i, GLint value)
{
    const LookupVariable& v = lookup_variables[i];
    if (v.block_index)
        *v.block_index = value < 0 ? GL_INVALID_INDEX : static_cast<GLuint>(value);
    else
        *v.location = value;
}

void look_up_lighting_names()
{
    for (int i = 0; i < shader_contract_size; ++i)
        set_lighting_lookup(i, look_up_contract_name(lighting_program, shader_contract[i]));
}
