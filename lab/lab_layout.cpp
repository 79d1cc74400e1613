#include "lab_layout.h"

#include <algorithm>
#include <cmath>

LabLayout lab_layout(int window_width, int window_height, int framebuffer_width, int framebuffer_height,
                     bool panel_shown)
{
    LabLayout layout;
    if (window_width <= 0 || window_height <= 0)
        return layout;  // minimised: nothing to place
    const int panel = panel_shown ? std::min(kPanelWidth, window_width / 2) : 0;
    const int scene = window_width - panel;
    layout.scene_screen_width = static_cast<float>(scene);
    layout.scene_screen_height = static_cast<float>(window_height);
    // Framebuffer pixels per screen coordinate, across: the scene's share of them.
    layout.scene_width = static_cast<int>(
        std::lround(static_cast<double>(framebuffer_width) * scene / static_cast<double>(window_width)));
    layout.scene_height = framebuffer_height;
    layout.panel_x = static_cast<float>(scene);
    layout.panel_width = static_cast<float>(panel);
    layout.panel_height = static_cast<float>(window_height);
    return layout;
}
