// The lighting program and the names of its interface, looked up once at start-up.
#pragma once

#include <GL/glew.h>

extern const char* const lighting_vertex_shader;  // "../lighting.vert", relative to the working directory
extern const char* const lighting_frag_shader;    // "../lighting.frag"

extern GLuint lighting_program;              // linked program, 0 when loading failed
extern GLint lighting_vPos;                  // attribute "vPosition"
extern GLint lighting_vNorm;                 // attribute "vNormal"
extern GLint lighting_proj_mat_loc;          // uniform "proj_matrix"
extern GLint lighting_camera_mat_loc;        // uniform "camera_matrix"
extern GLint lighting_norm_mat_loc;          // uniform "normal_matrix"
extern GLint lighting_model_mat_loc;         // uniform "model_matrix"
extern GLuint lighting_lights_block_idx;     // block "LightBuffer"
extern GLuint lighting_materials_block_idx;  // block "MaterialBuffer"
extern GLint lighting_material_loc;          // uniform "Material"
extern GLint lighting_num_lights_loc;        // uniform "NumLights"
extern GLint lighting_light_on_loc;          // uniform "LightOn"
extern GLint lighting_eye_loc;               // uniform "EyePosition"

// Looks up every name above in lighting_program, in the order of the shader contract's
// table (shader_contract.h); a missing name keeps the GL's not-found value (-1, or
// GL_INVALID_INDEX for a block).
void look_up_lighting_names();

// The variable above that holds the lookup of the contract's name i (shader_contract[i]),
// as a GLint (a block's GL_INVALID_INDEX reads -1), and setting it: the lab puts its own
// programs' names in them for their draws.
GLint lighting_lookup(int i);
void set_lighting_lookup(int i, GLint value);
