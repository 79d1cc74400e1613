#include "lab_window.h"

#include <cstddef>
#include <cstdint>
#include <vector>

LabLayout lab_layout_at(int window_width, int window_height, bool panel_shown)
{
    return lab_layout(window_width, window_height, window_width, window_height, panel_shown);
}

Image scene_part(const Image& window, bool panel_shown)
{
    const LabLayout layout = lab_layout_at(window.width, window.height, panel_shown);
    Image scene;
    scene.width = layout.scene_width;
    scene.height = layout.scene_height;
    const size_t row = static_cast<size_t>(scene.width) * 3;
    for (int y = 0; y < scene.height; ++y) {
        const auto from = window.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * window.width * 3);
        scene.rgb.insert(scene.rgb.end(), from, from + static_cast<std::ptrdiff_t>(row));
    }
    return scene;
}

Spot in_panel(int x, int y)
{
    const LabLayout layout = lab_layout_at();
    return {static_cast<int>(layout.panel_x) + x, y};
}
