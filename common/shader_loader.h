// Builds a GL program object from a list of shader source files.
#pragma once

#include <GL/glew.h>

#include <string>

// One entry of the list handed to LoadShaders; a type of GL_NONE ends the list.
struct ShaderFileEntry {
    GLenum type;           // GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, ... or GL_NONE
    const char* filename;  // source file, relative to the working directory
    GLuint shader;         // written by LoadShaders; 0 again once deleted
};

// Compiles every entry in list order, links them and returns the program name,
// or 0 on any failure (compile and link logs go to standard error).
GLuint LoadShaders(ShaderFileEntry* entries);

// The info log of a shader, or of a program, in full (the lab reads them too).
std::string shader_info_log(GLuint shader);
std::string program_info_log(GLuint program);

// The whole file as a NUL-terminated text that the caller frees with delete[],
// or null when it cannot be opened or read in full.
const GLchar* ReadShader(const char* filename);
