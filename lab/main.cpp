// spotscene_lab: the viewer's scene as a live workbench. Its shaders and models
// reload when their files are saved, a banner says what kept a reload from drawing,
// and a panel edits the lights, materials, animations and camera. Started from
// build/ like the viewer, with the same files and keys; with --lesson N on a lesson's
// working folder instead, and with --check-lesson or --lessons it opens no window;
// --watch= chooses how the files are watched (lab_command.h). Start-up runs top to
// bottom, then the frame loop.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "lab_command.h"
#include "lab_layout.h"
#include "lab_loop.h"
#include "lesson_command.h"
#include "lesson_mode.h"
#include "lifecycle.h"

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Under a file-size limit (ulimit -f) a file the lab writes too large for it is a
    // failed write, said in one line, rather than the end of the lab.
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    LabCommand command;
    std::string error;
    if (!read_lab_command(argc, argv, command, error)) {
        std::fprintf(stderr, "spotscene_lab: %s\n%s", error.c_str(), kLabUsage);
        return 1;
    }
    if (command.mode == LabMode::Help) {
        std::printf("%s", kLabUsage);
        return 0;
    }
    if (command.mode == LabMode::CheckLesson)
        return check_lesson(command, argc, argv);
    if (command.mode != LabMode::Workbench)
        work_where_the_lessons_are(argv[0], command);
    if (command.mode == LabMode::ListLessons)
        return list_lessons();
    // A lesson's working folder, watched in place of ../lighting.vert and ../lighting.frag.
    if (command.mode == LabMode::Lesson && !prepare_lesson(command.lesson))
        return 1;
    lab_watch = command.watch;

    // The window and its context, with the GL entry points loaded: the viewer's
    // 640 x 480 scene with the panel's column beside it.
    GLFWwindow* window = open_scene_window("Sparkveil lab", kLabWindowWidth, kLabWindowHeight);
    if (!window)
        return 1;

    // The scene as a workbench: callbacks, models and their watch, buffers, program and
    // its watch, the change notices, GL state, camera and clock, and Dear ImGui
    // (lab_loop.h).
    start_lab(window);
    // In a lesson, its reference's pictures and the check of the first program.
    if (lesson_active())
        start_lesson();

    while (!glfwWindowShouldClose(window))
        run_lab_frame(window);

    end_lab();
    glfwTerminate();
    return 0;
}
