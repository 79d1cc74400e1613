// spotscene: six objects on a wooden base under a white point light and red, green
// and blue spot lights. Start-up runs top to bottom, then the frame loop.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "lifecycle.h"
#include "obj_reader.h"

int main(int /*argc*/, char** /*argv*/)
{
    // The window and its context, with the GL entry points loaded.
    GLFWwindow* window = open_scene_window("Sparkveil");
    if (!window)
        return 1;

    // Everything on this one thread, the reading of the models too.
    obj_read_threads = 1;

    // The scene: callbacks, buffers, program, GL state, camera and clock (lifecycle.h).
    start_scene(window);

    // The close flag, set by the window system or by Escape, is looked at only here.
    while (!glfwWindowShouldClose(window))
        run_frame(window);

    // Ending the window library releases the window, its context and every GL object.
    glfwTerminate();
    return 0;
}
