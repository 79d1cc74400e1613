#include "startup.h"

#include "camera.h"
#include "input.h"
#include "lights.h"
#include "models.h"
#include "program.h"
#include "scene.h"
#include "shader_loader.h"

namespace {

const char* lighting_vertex_shader = "../lighting.vert";
const char* lighting_frag_shader = "../lighting.frag";

}  // namespace

void start_scene(GLFWwindow* window)
{
    glfwGetFramebufferSize(window, &ww, &hh);
    glfwSetFramebufferSizeCallback(window, framebuffer_size_callback);
    glfwSetKeyCallback(window, key_callback);
    glfwSetMouseButtonCallback(window, mouse_callback);

    // The buffers need only the context: attributes, block bindings and buffer
    // ranges are all set at draw time.
    build_geometry();
    build_materials();
    build_lights();

    ShaderFileEntry shaders[] = {
        {GL_VERTEX_SHADER, lighting_vertex_shader, 0},
        {GL_FRAGMENT_SHADER, lighting_frag_shader, 0},
        {GL_NONE, nullptr, 0},
    };
    lighting_program = LoadShaders(shaders);
    look_up_lighting_names();

    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.4f, 0.4f, 0.4f, 1.0f);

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
