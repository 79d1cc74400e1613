// Starting the real viewer and driving it through the X server (xdotool, import).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "scene.h"
#include "test_support.h"

struct Started {
    pid_t pid = -1;
    std::string out_path, err_path;  // where its standard output and error go
};

// Starts `argv` in `dir` with standard input at its end; `display` false runs it
// with no DISPLAY (and no WAYLAND_DISPLAY) in its environment.
Started start(const std::vector<std::string>& argv, const std::string& dir, bool display = true);

// The exit status, or -1 when it did not end within `seconds` (it is then killed).
// A death by signal gives 128 + the signal number.
int wait_for_exit(pid_t pid, double seconds);

// Standard output of a shell command.
std::string shell(const std::string& command);

// The X window id of the viewer started as `pid`, or "" when none shows within
// `seconds`.
std::string find_window(pid_t pid, double seconds = 20);

// The window's picture as the X server shows it.
Image screenshot(const std::string& window);

// Real key events through the X server (XTEST), after focusing the window;
// `keys` as xdotool names them ("v", "Escape", "shift+v").
void press_keys(const std::string& window, const std::string& keys);

void sleep_seconds(double seconds);

// Where a world point shows in a width x height window, through the viewer's own
// projection and view for the given camera angles (which it leaves set).
struct Spot {
    int x, y;
};
Spot on_screen(vec3 world, float camera_azimuth, float camera_elevation, int width = 640, int height = 480);
