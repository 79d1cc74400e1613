#version 410 core
// A learner's vertex shader: world-space position and normal for the fragment shader.

in vec4 vPosition;
in vec3 vNormal;

uniform mat4 model_matrix;
uniform mat4 camera_matrix;
uniform mat4 proj_matrix;
uniform mat4 normal_matrix;

out vec3 fragPos;
out vec3 fragNormal;

void main()
{
    vec4 world = model_matrix * vPosition;
    fragPos = world.xyz;
    fragNormal = normalize(mat3(normal_matrix) * vNormal);
    gl_Position = proj_matrix * camera_matrix * world;
}
