// Where the lab's window shows the scene and the panel: the scene at the window's
// left, in all the room the panel leaves it, and the panel in a column of its own at
// the right, full height, following every resize. No GL, so that the tests place both
// without a context.
#pragma once

// The panel's column, in screen coordinates; a window narrower than twice this gives
// the panel half its width, so that neither ever leaves the window.
constexpr int kPanelWidth = 320;

// The window the lab opens, in screen coordinates: the viewer's 640 x 480 scene with
// the panel's column beside it.
constexpr int kLabWindowWidth = 640 + kPanelWidth;
constexpr int kLabWindowHeight = 480;

struct LabLayout {
    // The scene, from the window's left edge, whole height: framebuffer pixels for
    // the viewport (GL's origin, the bottom-left corner, is its corner too) ...
    int scene_width = 0, scene_height = 0;
    // ... and screen coordinates, Dear ImGui's, for the windows drawn over it.
    float scene_screen_width = 0.0f, scene_screen_height = 0.0f;
    // The panel's column, screen coordinates from the window's top-left corner; zero
    // wide while the panel is hidden.
    float panel_x = 0.0f, panel_width = 0.0f, panel_height = 0.0f;
};

// The layout of a window of `window_width` x `window_height` screen coordinates whose
// framebuffer has `framebuffer_width` x `framebuffer_height` pixels (more on a
// high-density display), with the panel shown or hidden (Tab). The scene's aspect
// follows its area: the viewer's projection keeps the shorter side 20 units.
LabLayout lab_layout(int window_width, int window_height, int framebuffer_width, int framebuffer_height,
                     bool panel_shown);
