// spotscene_lab: the viewer's scene as a live workbench. Its shaders and models
// reload when their files are saved, a banner says what kept a reload from drawing,
// and a panel edits the lights, materials, animations and camera. Started from
// build/ like the viewer, with the same files and keys. Start-up runs top to bottom,
// then the frame loop.
//   spotscene_lab [--watch=looks|--watch=notices]
//     The files are watched with the system's change notices and a look every 250 ms;
//     --watch=looks leaves the notices out (as the lab watched before it had them),
//     --watch=notices the looks (to see what the notices alone catch).
#include <cstdio>
#include <cstring>

#include "lab_layout.h"
#include "lab_loop.h"
#include "lifecycle.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--watch=looks") == 0) {
            lab_watch = LabWatch::Looks;
        } else if (std::strcmp(argv[i], "--watch=notices") == 0) {
            lab_watch = LabWatch::Notices;
        } else {
            std::fprintf(stderr, "spotscene_lab: unknown option %s\nusage: spotscene_lab [--watch=looks|--watch=notices]\n",
                         argv[i]);
            return 2;
        }
    }

    // The window and its context, with the GL entry points loaded: the viewer's
    // 640 x 480 scene with the panel's column beside it.
    GLFWwindow* window = open_scene_window("Sparkveil lab", kLabWindowWidth, kLabWindowHeight);
    if (!window)
        return 1;

    // The scene as a workbench: callbacks, models and their watch, buffers, program and
    // its watch, the change notices, GL state, camera and clock, and Dear ImGui
    // (lab_loop.h).
    start_lab(window);

    while (!glfwWindowShouldClose(window))
        run_lab_frame(window);

    end_lab();
    glfwTerminate();
    return 0;
}
