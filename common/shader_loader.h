// Builds a GL program object from a list of shader source files.
#pragma once

#include <GL/glew.h>

#include <functional>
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

// A program linked from a vertex and a fragment shader's sources, or 0 with nothing
// left behind. Each log of a stage that does not compile, and of a link that fails,
// goes to `report` with its stage: 0 the vertex shader, 1 the fragment shader, 2 the
// link. (The lab builds its programs so, from texts it has read itself.)
GLuint BuildProgram(const char* const (&sources)[2],
                    const std::function<void(int stage, const std::string& log)>& report);

// The info log of a shader, or of a program, in full.
std::string shader_info_log(GLuint shader);
std::string program_info_log(GLuint program);

// The whole file as a NUL-terminated text that the caller frees with delete[],
// or null when it cannot be opened or read in full.
const GLchar* ReadShader(const char* filename);
