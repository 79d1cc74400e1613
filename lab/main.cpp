// spotscene_lab: the viewer's scene as a live workbench. Its shaders and models
// reload when their files are saved, a banner says what kept a reload from drawing,
// and a panel edits the lights, materials, animations and camera. Started from
// build/ like the viewer, with the same files and keys. Start-up runs top to bottom,
// then the frame loop.
#include <csignal>

#include "gui.h"
#include "lab_loop.h"
#include "lifecycle.h"

int main(int /*argc*/, char** /*argv*/)
{
#ifdef SIGXFSZ
    // Under a file-size limit (ulimit -f) a picture or a preset too large for it is a
    // failed write, said in one line, rather than the end of the lab.
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    // The window and its context, with the GL entry points loaded.
    GLFWwindow* window = open_scene_window("Sparkveil lab");
    if (!window)
        return 1;

    // The scene as a workbench: callbacks, models and their watch, buffers, program and
    // its watch, GL state, camera and clock, and Dear ImGui (lab_loop.h).
    start_lab(window);

    while (!glfwWindowShouldClose(window))
        run_lab_frame(window);

    end_gui();
    glfwTerminate();
    return 0;
}
