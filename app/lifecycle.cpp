#include "lifecycle.h"

#include <cstdio>

#include "camera.h"
#include "drawing.h"
#include "input.h"
#include "lights.h"
#include "models.h"
#include "program.h"
#include "scene.h"
#include "shader_loader.h"
#include "window.h"

namespace {

GLFWwindow* say_if_opened(GLFWwindow* window)
{
    if (!window) {
        std::fprintf(stderr, "ERROR: could not open window with GLFW3\n");
        glfwTerminate();
        return nullptr;
    }
    std::printf("OpenGL window successfully created\n");
    return window;
}

}  // namespace

GLFWwindow* open_scene_window(const char* title) { return say_if_opened(CreateWindow(title)); }

GLFWwindow* open_scene_window(const char* title, int width, int height)
{
    return say_if_opened(CreateWindowOfSize(title, width, height));
}

// The start-up once main has made the window and its context.
void start_scene(GLFWwindow* window)
{
    // The framebuffer size, and the framebuffer-size, key and mouse-button callbacks.
    glfwGetFramebufferSize(window, &ww, &hh);
    glfwSetFramebufferSizeCallback(window, framebuffer_size_callback);
    glfwSetKeyCallback(window, key_callback);
    glfwSetMouseButtonCallback(window, mouse_callback);

    // The five models' vertex arrays and buffers. These and the material and light
    // buffers need only the context, not the program: attributes, block bindings and
    // buffer ranges are all set at draw time.
    build_geometry();

    // The material buffer, then the light buffer.
    build_materials();
    build_lights();

    // The lighting program, and the names of its interface.
    ShaderFileEntry shaders[] = {
        {GL_VERTEX_SHADER, lighting_vertex_shader, 0},
        {GL_FRAGMENT_SHADER, lighting_frag_shader, 0},
        {GL_NONE, nullptr, 0},
    };
    lighting_program = LoadShaders(shaders);
    look_up_lighting_names();

    // The fixed GL state.
    set_fixed_gl_state();

    // The first camera position, and the clock.
    start_camera_and_clock();
}

void set_fixed_gl_state()
{
    // Back-face culling, depth test, alpha blending, grey clear colour.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
}

void start_camera_and_clock()
{
    eye = compute_eye();
    elTime = glfwGetTime();
}

void run_frame(GLFWwindow* window)
{
    display();
    glfwPollEvents();
    const double now = glfwGetTime();
    const double dt = now - elTime;
    advance_animations(dt);
    elTime = now;
    glfwSwapBuffers(window);
}
