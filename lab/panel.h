// The panel: the scene's lights, materials, animations and camera, edited live.
#pragma once

// Draws the panel's Dear ImGui window for this frame (between NewFrame and Render).
void draw_lab_panel();
