#include "shader_loader.h"

#include <climits>
#include <cstdio>
#include <iostream>
#include <new>
#include <string>

// Choices of this loader:
// - Every failure deletes the shader objects made so far (every entry's `shader`
//   is 0 afterwards) and the program object, so nothing is left behind.
// - ReadShader returns null when the size cannot be known (ftell fails, as on a
//   pipe, or reports more than a signed 32-bit count, as on a directory), when the
//   buffer cannot be allocated, and when fewer bytes arrive than the size says.

const GLchar* ReadShader(const char* filename)
{
    std::FILE* infile = std::fopen(filename, "rb");
    if (!infile) {
#ifdef _WIN32
        std::cerr << "Unable to open file '" << filename << "'" << std::endl;
#endif
        return nullptr;
    }

    long size = -1;
    if (std::fseek(infile, 0, SEEK_END) == 0)
        size = std::ftell(infile);
    if (size < 0 || size > INT_MAX || std::fseek(infile, 0, SEEK_SET) != 0) {
        std::fclose(infile);
        return nullptr;
    }

    GLchar* source = new (std::nothrow) GLchar[static_cast<size_t>(size) + 1];
    if (!source) {
        std::fclose(infile);
        return nullptr;
    }
    const size_t got = std::fread(source, 1, static_cast<size_t>(size), infile);
    std::fclose(infile);
    if (got != static_cast<size_t>(size)) {
        delete[] source;
        return nullptr;
    }
    source[size] = 0;
    return source;
}

namespace {

void delete_shaders(ShaderFileEntry* entries)
{
    for (ShaderFileEntry* entry = entries; entry->type != GL_NONE; ++entry) {
        glDeleteShader(entry->shader);
        entry->shader = 0;
    }
}

GLuint fail(GLuint program, ShaderFileEntry* entries)
{
    delete_shaders(entries);
    glDeleteProgram(program);
    return 0;
}

// The info log of a shader or a program, read with that kind's two queries (their
// signatures are the same).
std::string info_log(GLuint object, PFNGLGETSHADERIVPROC get_value, PFNGLGETSHADERINFOLOGPROC get_log)
{
    GLint len = 0;
    get_value(object, GL_INFO_LOG_LENGTH, &len);
    GLchar* log = new GLchar[len + 1];
    log[0] = 0;
    get_log(object, len, &len, log);
    log[len] = 0;
    const std::string text = log;
    delete[] log;
    return text;
}

void print_shader_log(GLuint shader, const char* filename)
{
    std::cerr << "Shader compilation failed:(" << filename << ") " << shader_info_log(shader) << std::endl;
}

void print_program_log(GLuint program)
{
    std::cerr << "Shader linking failed: " << program_info_log(program) << std::endl;
}

}  // namespace

std::string shader_info_log(GLuint shader) { return info_log(shader, glGetShaderiv, glGetShaderInfoLog); }

std::string program_info_log(GLuint program) { return info_log(program, glGetProgramiv, glGetProgramInfoLog); }

GLuint BuildProgram(const char* const (&sources)[2],
                    const std::function<void(int stage, const std::string& log)>& report)
{
    const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    const GLuint program = glCreateProgram();
    bool compiled = true;
    for (int stage = 0; stage < 2; ++stage) {
        const GLuint shader = glCreateShader(types[stage]);
        glShaderSource(shader, 1, &sources[stage], nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok) {
            glAttachShader(program, shader);
        } else {
            report(stage, shader_info_log(shader));
            compiled = false;
        }
        // An attached shader lives as long as the program.
        glDeleteShader(shader);
    }
    if (!compiled) {
        glDeleteProgram(program);
        return 0;
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    report(2, program_info_log(program));
    glDeleteProgram(program);
    return 0;
}

GLuint LoadShaders(ShaderFileEntry* entries)
{
    if (!entries)
        return 0;

    GLuint program = glCreateProgram();

    for (ShaderFileEntry* entry = entries; entry->type != GL_NONE; ++entry) {
        GLuint shader = glCreateShader(entry->type);
        entry->shader = shader;

        const GLchar* source = ReadShader(entry->filename);
        if (!source)
            return fail(program, entries);

        glShaderSource(shader, 1, &source, nullptr);
        delete[] source;

        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            print_shader_log(shader, entry->filename);
            return fail(program, entries);
        }
        glAttachShader(program, shader);
    }

    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);

    // The linked program keeps its shaders; the GL only marks them for deletion.
    delete_shaders(entries);

    if (linked)
        return program;

    print_program_log(program);
    glDeleteProgram(program);
    return 0;
}
