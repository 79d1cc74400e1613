#version 410 core
out vec4 c;
void main() { c = vec4(1); }
