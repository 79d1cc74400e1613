#include "banner.h"

#include <cstdio>

#include "compile_log.h"
#include "imgui.h"
#include "lab_layout.h"
#include "lab_state.h"

LabReport shader_report;
LabReport model_reports[NumVAOs];
LabReport values_report;

void publish(LabReport& report, bool stale, const std::string& headline, const std::vector<std::string>& lines)
{
    report.stale = stale;
    report.headline = headline;
    report.lines = banner_share(lines);
    std::fprintf(stderr, "%s\n", headline.c_str());
    for (const std::string& line : lines)
        std::fprintf(stderr, "  %s\n", line.c_str());
    std::fflush(stderr);
    lab_request_frames();
}

void clear_report(LabReport& report, const std::string& headline)
{
    report = LabReport();
    if (!headline.empty()) {
        std::printf("%s\n", headline.c_str());
        std::fflush(stdout);
    }
    lab_request_frames();
}

namespace {

template <typename Visit>
void for_each_report(Visit visit)
{
    visit(shader_report);
    for (LabReport& report : model_reports)
        visit(report);
    visit(values_report);
}

}  // namespace

bool picture_stale()
{
    bool stale = false;
    for_each_report([&](const LabReport& report) { stale = stale || report.stale; });
    return stale;
}

void draw_banner()
{
    bool any = false;
    for_each_report([&](const LabReport& report) { any = any || !report.headline.empty(); });
    if (!any)
        return;

    // Across the bottom of the scene, over it: dark red while the picture is
    // stale, dark blue for notes and warnings of a program that did swap in; opaque,
    // so that the problems read well over any picture. At most a third of the window
    // high, scrolling beyond that, so that a long compiler log (a list of overload
    // candidates runs to dozens of lines) leaves the stale picture in sight; the
    // console has every line.
    // The scene's width, so that the panel beside it stays clear.
    const float width = lab_window_layout.scene_screen_width, height = lab_window_layout.scene_screen_height;
    ImGui::SetNextWindowPos(ImVec2(0.0f, height), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, height / 3.0f));
    const bool stale = picture_stale();
    ImGui::PushStyleColor(ImGuiCol_WindowBg,
                          stale ? ImVec4(0.50f, 0.05f, 0.05f, 1.0f) : ImVec4(0.05f, 0.15f, 0.40f, 1.0f));
    ImGui::Begin("##banner", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    if (stale)
        ImGui::TextUnformatted("The picture is stale: the last good state still draws.");
    for_each_report([](const LabReport& report) {
        if (report.headline.empty())
            return;
        ImGui::TextWrapped("%s", report.headline.c_str());
        for (const std::string& line : report.lines) {
            ImGui::Bullet();
            ImGui::TextWrapped("%s", line.c_str());
        }
    });
    ImGui::End();
    ImGui::PopStyleColor();
}
