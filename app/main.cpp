// spotscene: six objects on a wooden base under a white point light and red, green
// and blue spot lights. Start-up runs top to bottom, then the frame loop.
#include <cstdio>

#include "lifecycle.h"
#include "window.h"

int main(int /*argc*/, char** /*argv*/)
{
    // The window and its context, with the GL entry points loaded.
    GLFWwindow* window = CreateWindow("Sparkveil");
    if (!window) {
        std::fprintf(stderr, "ERROR: could not open window with GLFW3\n");
        glfwTerminate();
        return 1;
    }
    std::printf("OpenGL window successfully created\n");

    // The scene: callbacks, buffers, program, GL state, camera and clock (lifecycle.h).
    start_scene(window);

    // The close flag, set by the window system or by Escape, is looked at only here.
    while (!glfwWindowShouldClose(window))
        run_frame(window);

    // Ending the window library releases the window, its context and every GL object.
    glfwTerminate();
    return 0;
}
