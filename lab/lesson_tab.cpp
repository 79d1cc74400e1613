// Sections: the result; the hints; the text.
//
// Choices:
// - The tab takes the panel's width, whatever the window's size makes it, and puts the
//   views' lines and the lesson's text in boxes that scroll, so that it fits in the
//   panel's column whatever the lesson's length; what a view shows is its line's
//   tooltip.
// - Dear ImGui 1.86 and 1.90 both: only calls the two share.
#include "lesson_tab.h"

#include <cstddef>
#include <string>
#include <vector>

#include "banner.h"
#include "debug_views.h"
#include "imgui.h"
#include "lesson_check.h"
#include "lesson_files.h"
#include "lesson_mode.h"
#include "lesson_text.h"
#include "picture_diff.h"
#include "report.h"

namespace {

constexpr float kResultHeight = 84.0f;  // pixels: the views' lines' box
constexpr float kTextHeight = 150.0f;   // pixels: the text's box

const ImVec4 kPassed(0.55f, 0.95f, 0.55f, 1.0f);
const ImVec4 kFailed(1.0f, 0.7f, 0.4f, 1.0f);
const ImVec4 kQuiet(0.7f, 0.7f, 0.7f, 1.0f);
const ImVec4 kCode(0.75f, 0.85f, 1.0f, 1.0f);

// ---- the result ----

void failing_views()
{
    const LessonSession& s = lesson_session;
    const std::vector<std::string> lines = describe_check(s.views);
    ImGui::BeginChild("views", ImVec2(0.0f, kResultHeight), true);  // the panel's width
    ImGui::PushTextWrapPos(0.0f);                                   // at the box's edge
    for (size_t view = 0; view < lines.size(); ++view) {
        if (view_passes(s.views[view]))
            continue;
        ImGui::PushID(static_cast<int>(view));
        if (ImGui::SmallButton("show"))
            show_grading_view(static_cast<int>(view));
        ImGui::PopID();
        ImGui::SameLine();
        ImGui::TextColored(kFailed, "%s", lines[view].c_str());
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("view %d: %s", static_cast<int>(view) + 1, grading_views[view].what);
    }
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
}

void result()
{
    const LessonSession& s = lesson_session;
    if (s.checked && shader_report.stale)
        ImGui::TextColored(kFailed,
                           "Your last save does not draw (the banner says why): this is your last good "
                           "program's result.");
    if (!s.checked) {
        ImGui::TextColored(kFailed, "Nothing checked yet: your shaders do not build (the banner says why).");
        return;
    }
    if (s.passed) {
        ImGui::TextColored(kPassed, "Passed: all %d views draw as the reference's.", static_cast<int>(s.views.size()));
        if (s.lesson.number < s.last_lesson)
            ImGui::TextWrapped("Lesson %d starts from this lesson's answer: make lesson N=%d.", s.lesson.number + 1,
                               s.lesson.number + 1);
        return;
    }
    int failing = 0;
    for (const PictureDifference& view : s.views)
        failing += view_passes(view) ? 0 : 1;
    ImGui::TextColored(kFailed, "Not yet: %d of %d views differ from the reference's.", failing,
                       static_cast<int>(s.views.size()));
    failing_views();
}

// The three views' buttons in a row, the next row taking what the panel's width leaves.
void view_buttons()
{
    struct ViewButton {
        const char* label;
        LabView view;
    };
    const ViewButton buttons[] = {{"yours", LabView::Shaded},
                                  {"A/B split (reference right)", LabView::Split},
                                  {"heat map", LabView::Differences}};
    const ImGuiStyle& style = ImGui::GetStyle();
    const float room = ImGui::GetContentRegionAvail().x;
    float used = 0.0f;  // of the row so far
    for (const ViewButton& b : buttons) {
        const float width = ImGui::CalcTextSize(b.label).x + 2.0f * style.FramePadding.x;
        if (used > 0.0f && used + style.ItemSpacing.x + width <= room) {
            ImGui::SameLine();
            used += style.ItemSpacing.x;
        } else {
            used = 0.0f;
        }
        used += width;
        if (ImGui::Button(b.label))
            choose_lab_view(b.view);
    }
}

// ---- the hints ----

void hints()
{
    LessonSession& s = lesson_session;
    const int count = static_cast<int>(s.text.hints.size());
    for (int h = 0; h < s.hints_shown && h < count; ++h) {
        ImGui::Bullet();
        ImGui::TextWrapped("%s", s.text.hints[static_cast<size_t>(h)].c_str());
    }
    if (s.hints_shown >= count)
        return;
    const std::string label = "a hint (" + std::to_string(s.hints_shown + 1) + " of " + std::to_string(count) + ")";
    if (ImGui::Button(label.c_str()))
        ++s.hints_shown;
}

// ---- the text ----

void text()
{
    const LessonSession& s = lesson_session;
    ImGui::BeginChild("lesson text", ImVec2(0.0f, kTextHeight), true);
    ImGui::PushTextWrapPos(0.0f);  // at the box's edge
    ImGui::TextColored(kQuiet, "Your files: %s/lighting.vert and lighting.frag", s.work.path.c_str());
    for (const TextBlock& block : s.text.blocks) {
        switch (block.kind) {
            case TextBlockKind::Heading:
                ImGui::Spacing();
                ImGui::TextColored(kPassed, "%s", block.text.c_str());
                break;
            case TextBlockKind::Paragraph:
                ImGui::TextWrapped("%s", block.text.c_str());
                break;
            case TextBlockKind::Code:
                ImGui::PushStyleColor(ImGuiCol_Text, kCode);
                ImGui::TextUnformatted(block.text.c_str());
                ImGui::PopStyleColor();
                break;
            case TextBlockKind::Item:
                ImGui::Bullet();
                ImGui::TextWrapped("%s", block.text.c_str());
                break;
        }
    }
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
}

}  // namespace

void draw_lesson_tab()
{
    const LessonSession& s = lesson_session;
    ImGui::PushTextWrapPos(0.0f);  // at the panel's edge
    ImGui::TextWrapped("Lesson %d of %d: %s", s.lesson.number, s.last_lesson, s.lesson.title.c_str());
    view_buttons();
    result();
    hints();
    text();
    ImGui::PopTextWrapPos();
}
