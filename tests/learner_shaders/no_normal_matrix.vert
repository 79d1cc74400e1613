#version 410 core
// Normals turned by the model matrix itself, which is right while the scaling is even.

in vec4 vPosition;
in vec3 vNormal;

uniform mat4 model_matrix;
uniform mat4 camera_matrix;
uniform mat4 proj_matrix;

out vec3 fragPos;
out vec3 fragNormal;

void main()
{
    vec4 world = model_matrix * vPosition;
    fragPos = world.xyz;
    fragNormal = mat3(model_matrix) * vNormal;
    gl_Position = proj_matrix * camera_matrix * world;
}
