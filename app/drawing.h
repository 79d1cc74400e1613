// Drawing of a frame and of the six objects of the scene.
#pragma once

#include <GL/glew.h>

#include "scene.h"

// The wooden slab: the unit cube stretched and lowered so that its top face is the
// plane y = 0 that the other objects stand on.
extern const vec3 slab_position;
extern const vec3 slab_size;
// Where the two other wooden pieces stand: their model matrices' translations.
extern const vec3 half_disc_position;
extern const vec3 base_cylinder_position;

// Draws one frame: clear, projection and view, the scene, flush.
void display();

// Sets model_matrix to (translate * rotate) * scale and normal_matrix to its inverse transpose.
void set_object_matrices(vec3 translation, float angle, vec3 rotation_axis, vec3 scale_factors);

// Draws the wooden base, the cube, the sphere and, last and without depth writes,
// the see-through octahedron.
void render_scene();

// Binds the light and material buffers to the program's two uniform blocks.
void bind_lighting_blocks();

// Binds model `object`'s vertex array, with its positions and normals as the
// program's two attributes.
void bind_model_attributes(GLuint object);

// Draws model `object` in material `material` with the current model and normal matrices.
void draw_mat_object(GLuint object, GLuint material);
