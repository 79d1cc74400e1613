#include "window.h"

#include <cstdio>

namespace {

constexpr int kWidth = 640;   // screen coordinates
constexpr int kHeight = 480;  // screen coordinates

GLFWwindow* open_window(const char* title, int width, int height)
{
    return glfwCreateWindow(width, height, title, nullptr, nullptr);
}

void hint_core_41()
{
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
}

void make_current_and_load(GLFWwindow* window)
{
    glfwMakeContextCurrent(window);
    // Core profiles need the experimental flag for GLEW to load every entry point.
    glewExperimental = GL_TRUE;
    glewInit();
}

}  // namespace

GLFWwindow* CreateWindow(const char* title) { return CreateWindowOfSize(title, kWidth, kHeight); }

GLFWwindow* CreateWindowOfSize(const char* title, int width, int height)
{
    if (!glfwInit()) {
        std::fprintf(stderr, "ERROR: could not start GLFW3\n");
        return nullptr;
    }

    hint_core_41();
    GLFWwindow* window = open_window(title, width, height);

    if (!window) {
        // Any forward-compatible core context the system offers.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        window = open_window(title, width, height);
    }
    if (!window) {
        // Whatever context the library gives by default.
        glfwDefaultWindowHints();
        window = open_window(title, width, height);
    }
    if (!window)
        return nullptr;

    make_current_and_load(window);

    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    std::printf("Renderer: %s\n", reinterpret_cast<const char*>(renderer));
    std::printf("OpenGL version supported %s\n", reinterpret_cast<const char*>(version));
    return window;
}

GLFWwindow* CreateHiddenContext(int width, int height, const char* title)
{
    if (!glfwInit())
        return nullptr;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    hint_core_41();
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    glfwDefaultWindowHints();  // a later window of the process is shown again
    if (!window)
        return nullptr;
    make_current_and_load(window);
    return window;
}
