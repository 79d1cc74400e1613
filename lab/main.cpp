// spotscene_lab: the viewer's scene as a live workbench. Its shaders and models
// reload when their files are saved, a banner says what kept a reload from drawing,
// and a panel edits the lights, materials, animations and camera. Started from
// build/ like the viewer, with the same files and keys. Start-up runs top to bottom,
// then the frame loop.
#include <cstdio>

#include "gui.h"
#include "lab_input.h"
#include "lab_loop.h"
#include "lifecycle.h"
#include "lights.h"
#include "model_reload.h"
#include "shader_reload.h"

int main(int /*argc*/, char** /*argv*/)
{
    // The window and its context, with the GL entry points loaded.
    GLFWwindow* window = open_scene_window("Sparkveil lab");
    if (!window)
        return 1;

    // The framebuffer size and the lab's callbacks (the viewer's keys among them).
    install_lab_callbacks(window);

    // The five models' vertex arrays and buffers, read as every reload reads them
    // (a model file that cannot be read never stops the start), and the watch on them.
    start_models();

    // The material buffer, then the light buffer.
    build_materials();
    build_lights();

    // The lighting program, built as every reload builds it, and the watch on its files.
    start_shaders();

    // The viewer's fixed GL state, the first camera position and the clock.
    set_fixed_gl_state();
    start_camera_and_clock();

    // Dear ImGui over the scene, chaining the lab's callbacks.
    start_gui(window);
    std::fflush(stdout);

    while (!glfwWindowShouldClose(window))
        run_lab_frame(window);

    end_gui();
    glfwTerminate();
    return 0;
}
