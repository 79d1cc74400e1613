// Starting the real viewer (or any program) and driving it through the X server
// (xdotool, ImageMagick's import).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "images.h"
#include "temp_files.h"

// A started process; its standard output and error go to files of its own
// temporary directory, which lives as long as this does.
struct Started {
    pid_t pid = -1;
    TempDir dir;
    std::string out_path, err_path;
};

// How a started program is run: `display` false runs it with no DISPLAY (and no
// WAYLAND_DISPLAY) in its environment; `bound_by_permissions` runs it, when the tests
// run as root, without root's power to read and search past files' permissions
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that a file made unreadable is so to it
// as to a learner.
struct StartHow {
    bool display = true;
    bool bound_by_permissions = false;
};

// Starts `argv` in `dir` with standard input at its end.
Started start(const std::vector<std::string>& argv, const std::string& dir, StartHow how);
Started start(const std::vector<std::string>& argv, const std::string& dir, bool display = true);

// The exit status, or -1 when it did not end within `seconds` (it is then killed).
// A death by signal gives 128 + the signal number.
int wait_for_exit(pid_t pid, double seconds);

// Standard output of a shell command.
std::string shell(const std::string& command);

// The X window id of the viewer's window (or the one titled `title`), or "" when
// none shows within `seconds`: the one of process `pid`, or with pid -1 the first
// one of any process.
std::string find_window(pid_t pid, double seconds = 20, const std::string& title = "Sparkveil");

// The window's picture as the X server shows it.
Image screenshot(const std::string& window);

// Real key events through the X server (XTEST), after focusing the window;
// `keys` as xdotool names them ("v", "Escape", "shift+v").
void press_keys(const std::string& window, const std::string& keys);

void sleep_seconds(double seconds);

// V, B and N pressed in the viewer's or the lab's window (none: nothing), and a moment
// for the frames that stop the three animations.
void stop_animations(const std::string& window);

// The rest is for the programs that start the built viewer: VIEWER, its path, is
// defined for them alone.
#ifdef VIEWER
// The directory of the built viewer, which it is started from.
std::string viewer_dir();

// The viewer, running, with its window found (empty when none showed) and its first
// frame presented; killed if a test leaves it running, so that its window never
// covers the next test's.
struct Running {
    Started process;
    std::string window;
    Running() = default;
    Running(Running&& other) noexcept;
    ~Running();
};

// The viewer started from its directory; `wrapper` (such as a tracer) goes first on
// the command line, and the window is then looked for by its title alone.
Running start_viewer(const std::vector<std::string>& wrapper = {});

// The viewer with its three animations stopped, its objects wherever they were.
Running start_frozen();

// Presses Escape and returns the exit status (-1 when it did not end in 20 s).
int quit(Running& viewer);
#endif
