#version 410 core
// A first step: place the vertices, no lighting yet.

in vec4 vPosition;

uniform mat4 model_matrix;
uniform mat4 camera_matrix;
uniform mat4 proj_matrix;

void main()
{
    gl_Position = proj_matrix * camera_matrix * model_matrix * vPosition;
}
