#version 410 core
// Texture coordinates passed on as in a textured tutorial.

in vec4 vPosition;
in vec3 vNormal;
in vec2 vTexCoord;

uniform mat4 model_matrix;
uniform mat4 camera_matrix;
uniform mat4 proj_matrix;
uniform mat4 normal_matrix;

out vec3 fragPos;
out vec3 fragNormal;
out vec2 uv;

void main()
{
    vec4 world = model_matrix * vPosition;
    fragPos = world.xyz;
    fragNormal = mat3(normal_matrix) * vNormal;
    uv = vTexCoord;
    gl_Position = proj_matrix * camera_matrix * world;
}
