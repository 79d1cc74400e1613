// The built viewer (VIEWER, its path, defined for the test programs that compile
// this) started from its directory and ended through its window.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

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
