// The least a start-up like the viewer's must do before its first frame: the same
// window and context, the same two shaders compiled and linked, the same fixed state,
// and one draw (a triangle). Run from build/ so the shader files are found.
//   bare_window [--no-depth-writes-too]   a second draw without depth writes, as the
//                                         viewer's last one: llvmpipe compiles its
//                                         fragment shader once per such state
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstring>

#include "shader_loader.h"
#include "window.h"

namespace {

void attach_shader(GLuint program, GLenum type, const char* filename)
{
    const GLchar* source = ReadShader(filename);
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    delete[] source;
    glCompileShader(shader);
    glAttachShader(program, shader);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool second_state = argc == 2 && std::strcmp(argv[1], "--no-depth-writes-too") == 0;
    GLFWwindow* window = CreateWindow("Sparkveil");
    if (!window)
        return 1;
    const GLuint program = glCreateProgram();
    attach_shader(program, GL_VERTEX_SHADER, "../lighting.vert");
    attach_shader(program, GL_FRAGMENT_SHADER, "../lighting.frag");
    glLinkProgram(program);
    glUseProgram(program);

    const GLfloat triangle[] = {-0.5f, -0.5f, 0.0f, 1.0f, 0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f};
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    const GLuint position = static_cast<GLuint>(glGetAttribLocation(program, "vPosition"));
    glVertexAttribPointer(position, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(position);

    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
    while (!glfwWindowShouldClose(window)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        if (second_state) {
            glDepthMask(GL_FALSE);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDepthMask(GL_TRUE);
        }
        glfwPollEvents();
        glfwSwapBuffers(window);
    }
    glfwTerminate();
    return 0;
}
