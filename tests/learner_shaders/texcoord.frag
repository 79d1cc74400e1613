#version 410 core
// Stripes from the texture coordinates over a plain diffuse light from above.

in vec3 fragPos;
in vec3 fragNormal;
in vec2 uv;
out vec4 colour;

void main()
{
    float stripe = step(0.5, fract(uv.x * 8.0));
    float diff = max(dot(normalize(fragNormal), vec3(0.0, 1.0, 0.0)), 0.2);
    colour = vec4(vec3(diff * mix(0.5, 1.0, stripe)), 1.0);
}
