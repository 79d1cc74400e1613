#include "lab_state.h"

bool lab_panel_shown = true;
LabLayout lab_window_layout;
int lab_window_width = 0, lab_window_height = 0, lab_pixels_across = 0, lab_pixels_down = 0;

namespace {

// Dear ImGui settles a hover or a click over the frame after it, so one change is
// drawn three times.
constexpr int kFramesPerChange = 3;
int frames_owed = kFramesPerChange;

}  // namespace

void lab_request_frames() { frames_owed = kFramesPerChange; }

bool lab_take_frame()
{
    if (frames_owed == 0)
        return false;
    --frames_owed;
    return true;
}
