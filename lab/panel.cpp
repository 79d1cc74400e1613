#include "panel.h"

#include "imgui.h"

void draw_lab_panel()
{
    ImGui::Begin("Scene");
    ImGui::End();
}
