#version 410 core
// Lesson 9's answer, the fragment shader: the colour lit at the triangle's corners,
// as the GL has interpolated it for this fragment.

in vec4 vertex_colour;

out vec4 frag_colour;

void main()
{
    frag_colour = vertex_colour;
}
