#version 410 core
// A tutorial's first triangle: corners from gl_VertexID, nothing from the models.

const vec2 corners[3] = vec2[3](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(0.0, 0.5));

void main()
{
    gl_Position = vec4(corners[gl_VertexID % 3], 0.0, 1.0);
}
