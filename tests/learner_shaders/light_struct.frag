#version 410 core
// One light as a struct uniform, as in a popular tutorial's materials chapter.

struct Light {
    vec3 position;
    vec3 diffuse;
};

uniform Light light;

in vec3 fragPos;
in vec3 fragNormal;
out vec4 colour;

void main()
{
    vec3 L = normalize(light.position - fragPos);
    colour = vec4(max(dot(normalize(fragNormal), L), 0.0) * light.diffuse, 1.0);
}
