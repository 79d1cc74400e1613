#version 410 core
// The vertex shader: every vertex goes to the screen through
//   proj_matrix * camera_matrix * model_matrix * vPosition,
// and its world-space position and normal go on to the fragment shader, which
// lights each fragment in world space, where the lights are.

in vec4 vPosition;  // object space, w = 1
in vec3 vNormal;    // object space

uniform mat4 model_matrix;   // object to world
uniform mat4 camera_matrix;  // world to view
uniform mat4 proj_matrix;    // view to clip
uniform mat4 normal_matrix;  // the transpose of the inverse of model_matrix

out vec3 world_position;
out vec3 world_normal;

void main()
{
    vec4 world = model_matrix * vPosition;
    world_position = world.xyz;
    world_normal = mat3(normal_matrix) * vNormal;
    gl_Position = proj_matrix * camera_matrix * world;
}
