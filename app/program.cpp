#include "program.h"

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
    lighting_vPos = glGetAttribLocation(lighting_program, "vPosition");
    lighting_vNorm = glGetAttribLocation(lighting_program, "vNormal");
    lighting_proj_mat_loc = glGetUniformLocation(lighting_program, "proj_matrix");
    lighting_camera_mat_loc = glGetUniformLocation(lighting_program, "camera_matrix");
    lighting_norm_mat_loc = glGetUniformLocation(lighting_program, "normal_matrix");
    lighting_model_mat_loc = glGetUniformLocation(lighting_program, "model_matrix");
    lighting_lights_block_idx = glGetUniformBlockIndex(lighting_program, "LightBuffer");
    lighting_materials_block_idx = glGetUniformBlockIndex(lighting_program, "MaterialBuffer");
    lighting_material_loc = glGetUniformLocation(lighting_program, "Material");
    lighting_num_lights_loc = glGetUniformLocation(lighting_program, "NumLights");
    lighting_light_on_loc = glGetUniformLocation(lighting_program, "LightOn");
    lighting_eye_loc = glGetUniformLocation(lighting_program, "EyePosition");
}
