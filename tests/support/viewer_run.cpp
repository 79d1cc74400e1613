#include "viewer_run.h"

#include <utility>

#include "scene_probes.h"
#include "x_window.h"

#ifndef VIEWER
#error "VIEWER, the built viewer's path, is defined by the test programs that start it"
#endif

std::string viewer_dir()
{
    const std::string viewer = VIEWER;
    return viewer.substr(0, viewer.rfind('/'));
}

Running::Running(Running&& other) noexcept : process(std::move(other.process)), window(std::move(other.window))
{
    other.process.pid = -1;
}

Running::~Running()
{
    if (process.pid > 0)
        wait_for_exit(process.pid, 0);
}

Running start_viewer(const std::vector<std::string>& wrapper)
{
    std::vector<std::string> argv = wrapper;
    argv.push_back(VIEWER);
    Running r;
    r.process = start(argv, viewer_dir());
    r.window = find_window(wrapper.empty() ? r.process.pid : -1);
    if (!r.window.empty())
        drawn_scene(r.window);
    return r;
}

Running start_frozen()
{
    Running r = start_viewer();
    stop_animations(r.window);
    return r;
}

int quit(Running& viewer)
{
    press_keys(viewer.window, "Escape");
    const int status = wait_for_exit(viewer.process.pid, 20);
    viewer.process.pid = -1;
    return status;
}
