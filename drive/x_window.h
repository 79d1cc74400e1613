// A started program's window driven through the X server: found by its title,
// pictured (ImageMagick's import) and sent keys (xdotool).
#pragma once

#include <sys/types.h>

#include <string>

#include "images.h"

// The X window id of the viewer's window (or the one titled `title`), or "" when
// none shows within `seconds`: the one of process `pid`, or with pid -1 the first
// one of any process.
std::string find_window(pid_t pid, double seconds = 20, const std::string& title = "Sparkveil");

// The window's picture as the X server shows it.
Image screenshot(const std::string& window);

// Real key events through the X server (XTEST), after focusing the window;
// `keys` as xdotool names them ("v", "Escape", "shift+v").
void press_keys(const std::string& window, const std::string& keys);

// V, B and N pressed in the viewer's or the lab's window (none: nothing), and a moment
// for the frames that stop the three animations.
void stop_animations(const std::string& window);
