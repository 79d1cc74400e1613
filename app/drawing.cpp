#include "drawing.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "camera.h"
#include "lights.h"
#include "models.h"
#include "program.h"
#include "records.h"
#include "transforms.h"

const vec3 slab_position(0.0f, -0.5f, 0.0f);
const vec3 slab_size(16.0f, 1.0f, 8.0f);
const vec3 half_disc_position(0.0f, 0.01f, 4.0f);
const vec3 base_cylinder_position(0.0f, -0.5f, 4.0f);

void display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    proj_matrix = projection_for(ww, hh);
    // glm::lookAt is the right-handed look-at: rows s, u and -f, then a move by -eye.
    camera_matrix = glm::lookAt(eye, center, up);
    render_scene();
    glFlush();
}

void set_object_matrices(vec3 translation, float angle, vec3 rotation_axis, vec3 scale_factors)
{
    const mat4 trans_matrix = translate(translation);
    const mat4 rot_matrix = rotate(angle, rotation_axis);
    const mat4 scale_matrix = scale(scale_factors);
    // A vertex is scaled first, then turned, then moved. Scaling after the turn would skew a
    // rotated slab, and moving before the scale would stretch the offset as well.
    model_matrix = (trans_matrix * rot_matrix) * scale_matrix;
    // With uneven scales such as the slab's 16, 1, 8 the model matrix itself would tilt normals
    // off their surfaces. The inverse needs all three scale factors to be non-zero.
    normal_matrix = glm::transpose(glm::inverse(model_matrix));
}

void render_scene()
{
    set_object_matrices(slab_position, cube_angle, glm::normalize(axis), slab_size);
    draw_mat_object(Cube, Wood);

    set_object_matrices(half_disc_position, 180.0f, vec3(0.0f, 1.0f, 0.0f), vec3(5.6f, 1.0f, 4.0f));
    draw_mat_object(HalfCircle, Wood);

    set_object_matrices(base_cylinder_position, cube_angle, glm::normalize(axis), vec3(8.0f, 0.5f, 6.0f));
    draw_mat_object(Cylinder, Wood);

    set_object_matrices(cube_pos, 0.0f, glm::normalize(axis), vec3(1.0f, 1.0f, 1.0f));
    draw_mat_object(Cube, RedPlastic);

    set_object_matrices(sphere_pos, 0.0f, glm::normalize(axis), vec3(1.0f, 1.0f, 1.0f));
    draw_mat_object(Sphere, WhitePlastic);

    // Drawn last and without depth writes, so it blends over everything behind it.
    set_object_matrices(pyr_pos, pyr_ang, glm::normalize(axis), vec3(1.0f, 1.0f, 1.0f));
    glDepthMask(GL_FALSE);
    draw_mat_object(Octahedron, WhiteAcrylic);
    glDepthMask(GL_TRUE);
}

void bind_lighting_blocks()
{
    // The block and its buffer meet at a binding point number: 0 for the lights here, 1 for the
    // materials below.
    glUniformBlockBinding(lighting_program, lighting_lights_block_idx, 0);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, LightBuffers, 0,
                      static_cast<GLsizeiptr>(Lights.size() * sizeof(LightProperties)));
    glUniformBlockBinding(lighting_program, lighting_materials_block_idx, 1);
    glBindBufferRange(GL_UNIFORM_BUFFER, 1, MaterialBuffers, 0,
                      static_cast<GLsizeiptr>(Materials.size() * sizeof(MaterialProperties)));
}

void bind_model_attributes(GLuint object)
{
    glBindVertexArray(VAOs[object]);
    glBindBuffer(GL_ARRAY_BUFFER, ObjBuffers[object][PosBuffer]);
    // The attribute takes its data from the buffer bound at this moment, so the position buffer is
    // bound before this call and the normal buffer only after it.
    glVertexAttribPointer(static_cast<GLuint>(lighting_vPos), posCoords, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(static_cast<GLuint>(lighting_vPos));
    glBindBuffer(GL_ARRAY_BUFFER, ObjBuffers[object][NormBuffer]);
    glVertexAttribPointer(static_cast<GLuint>(lighting_vNorm), normCoords, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(static_cast<GLuint>(lighting_vNorm));
}

void draw_mat_object(GLuint object, GLuint material)
{
    // Every uniform, block binding and attribute is set again for every draw: nothing
    // is cached, so each draw reads as a complete recipe.
    glUseProgram(lighting_program);
    glUniformMatrix4fv(lighting_proj_mat_loc, 1, GL_FALSE, glm::value_ptr(proj_matrix));
    glUniformMatrix4fv(lighting_camera_mat_loc, 1, GL_FALSE, glm::value_ptr(camera_matrix));
    bind_lighting_blocks();
    glUniform3fv(lighting_eye_loc, 1, glm::value_ptr(eye));
    glUniform1i(lighting_num_lights_loc, static_cast<GLint>(numLights));
    glUniform1iv(lighting_light_on_loc, static_cast<GLsizei>(numLights), lightOn);
    glUniformMatrix4fv(lighting_model_mat_loc, 1, GL_FALSE, glm::value_ptr(model_matrix));
    glUniformMatrix4fv(lighting_norm_mat_loc, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform1i(lighting_material_loc, static_cast<GLint>(material));
    bind_model_attributes(object);
    glDrawArrays(GL_TRIANGLES, 0, numVertices[object]);
}
