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

void look_up_lighting_names()
{
    for (int i = 0; i < shader_contract_size; ++i) {
        const ContractName& name = shader_contract[i];
        const GLint found = look_up_contract_name(lighting_program, name);
        if (name.block_index)
            *name.block_index = found < 0 ? GL_INVALID_INDEX : static_cast<GLuint>(found);
        else
            *name.location = found;
    }
}
