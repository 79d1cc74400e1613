#version 410 core
// Positions taken as vec3: the shader supplies w = 1 itself.

in vec3 vPosition;
in vec3 vNormal;

uniform mat4 model_matrix;
uniform mat4 camera_matrix;
uniform mat4 proj_matrix;
uniform mat4 normal_matrix;

out vec3 fragPos;
out vec3 fragNormal;

void main()
{
    vec4 world = model_matrix * vec4(vPosition, 1.0);
    fragPos = world.xyz;
    fragNormal = mat3(normal_matrix) * vNormal;
    gl_Position = proj_matrix * camera_matrix * world;
}
