// Starting a program with its standard output and error kept in files, and waiting
// for it to end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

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

void sleep_seconds(double seconds);
