// Sections: the records shown; a field of a record (its widget, from the records'
// table); the Lights, Materials and Scene tabs; the Presets tab (presets, Reset, Copy
// as C++); the panel window with the frame times. The Your uniforms tab is
// uniforms_tab.cpp's.
//
// Choices:
// - An edit writes only the record it changed into its uniform buffer, at once;
//   the records are the process-wide Lights and Materials, which a shader reload
//   does not touch, so edits outlive reloads.
// - The light switches are lightOn itself, the state the keys 0 to 3 flip.
// - A material's alpha is its diffuse alpha (what the fragment shader writes); the
//   slider sets the ambient and specular alphas with it, as the scene's own acrylic
//   has them equal.
// - Dear ImGui 1.86 and 1.90 both: only calls the two share.
#include "panel.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cfloat>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "camera.h"
#include "copy_cpp.h"
#include "debug_views.h"
#include "frame_timing.h"
#include "imgui.h"
#include "lab_layout.h"
#include "lab_state.h"
#include "lab_values.h"
#include "lesson_mode.h"
#include "lesson_tab.h"
#include "lights.h"
#include "presets.h"
#include "probe.h"
#include "records.h"
#include "scene.h"
#include "uniforms_tab.h"
#include "value_notes.h"

namespace {

// ---- the records shown ----

int shown_light = 0;
int shown_material = 0;

// ---- a field of a record ----

// The light's type; a point light made a spot light with no direction points
// straight down with the scene's own cone, so that it lights something at once.
bool light_type(LightProperties& light)
{
    int type = light.type;
    bool changed = ImGui::RadioButton("point", &type, PointLight);
    ImGui::SameLine();
    changed = ImGui::RadioButton("spot", &type, SpotLight) || changed;
    if (!changed || type == light.type)
        return false;
    light.type = type;
    if (type == SpotLight && light.direction == vec4(0.0f)) {
        const LightProperties spot = scene_lights()[1];
        light.direction = spot.direction;
        light.spotCutoff = spot.spotCutoff;
        light.spotExponent = spot.spotExponent;
    }
    return true;
}

// The reach of a position's or a direction's drag (beyond it a number is typed): the
// scene is about 20 units across each way, a direction's components are -1 to 1.
float drag_reach(FieldKind kind) { return kind == FieldKind::Point ? 20.0f : 1.0f; }

// The widget of field `f` of `record` (records.h): its kind chooses it, its range bounds
// it, a single number shows its unit. True when it changed the field.
bool field_widget(const RecordField& f, void* record)
{
    float* numbers = reinterpret_cast<float*>(static_cast<unsigned char*>(record) + f.offset);
    switch (f.kind) {
        case FieldKind::LightType:
            return light_type(*static_cast<LightProperties*>(record));  // a light's own field
        case FieldKind::Colour:
            return ImGui::ColorEdit3(f.label, numbers);
        case FieldKind::Point:
        case FieldKind::Direction:
            return ImGui::DragFloat3(f.label, numbers, f.step, -drag_reach(f.kind), drag_reach(f.kind), "%.2f");
        case FieldKind::Number:
            break;
    }
    const std::string format = std::string("%.1f") + (*f.unit ? std::string(" ") + f.unit : std::string());
    if (f.high != kNoLimit)
        return ImGui::SliderFloat(f.label, numbers, f.low, f.high, format.c_str(), ImGuiSliderFlags_AlwaysClamp);
    return ImGui::DragFloat(f.label, numbers, f.step, f.low, FLT_MAX, format.c_str(), ImGuiSliderFlags_AlwaysClamp);
}

// Every field of `record`, a spot's own greyed out while the light is a point light
// (as the type just chosen above them says), each with its note where its value is
// one the shipped shader meets with an undefined operation (value_notes.h); true when
// one changed.
bool record_widgets(void* record, const RecordTable& table)
{
    bool changed = false;
    for (int i = 0; i < table.field_count; ++i) {
        const RecordField& f = table.fields[i];
        ImGui::BeginDisabled(f.spot_only && static_cast<LightProperties*>(record)->type != SpotLight);
        changed = field_widget(f, record) || changed;
        ImGui::EndDisabled();
        if (const char* note = value_note(table, f, record)) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.8f, 0.35f, 1.0f));
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 280.0f);
            ImGui::TextUnformatted(note);
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
    }
    return changed;
}

// ---- lights ----

void lights_tab()
{
    ImGui::TextUnformatted("On (keys 0 to 3):");
    for (GLuint i = 0; i < numLights; ++i) {
        bool on = lightOn[i] == 1;
        ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Checkbox(std::to_string(i).c_str(), &on)) {
            lightOn[i] = on ? 1 : 0;
            lab_request_frames();
        }
        ImGui::PopID();
    }
    ImGui::Combo("light", &shown_light, light_labels, static_cast<int>(Lights.size()));
    LightProperties& light = Lights[static_cast<std::size_t>(shown_light)];
    // An edit, typed or dragged, leaves every number finite and in its range, so that a
    // preset saved from it loads back.
    if (record_widgets(&light, light_table)) {
        clamp_to_fields(&light, light_table);
        upload_light(static_cast<std::size_t>(shown_light));
        lab_request_frames();
    }
}

// ---- materials ----

void materials_tab()
{
    ImGui::Combo("material", &shown_material, material_labels, static_cast<int>(Materials.size()));
    MaterialProperties& m = Materials[static_cast<std::size_t>(shown_material)];
    bool changed = record_widgets(&m, material_table);
    if (ImGui::SliderFloat("alpha", &m.diffuse.w, 0.0f, 1.0f, "%.2f", ImGuiSliderFlags_AlwaysClamp)) {
        m.ambient.w = m.diffuse.w;
        m.specular.w = m.diffuse.w;
        changed = true;
    }
    if (changed) {
        clamp_to_fields(&m, material_table);
        upload_material(static_cast<std::size_t>(shown_material));
        lab_request_frames();
    }
}

// ---- scene: animations and camera ----

void scene_tab()
{
    bool changed = ImGui::Checkbox("cube slides (V)", &cube_slide);
    changed = ImGui::Checkbox("sphere bounces (B)", &sphere_bounce) || changed;
    changed = ImGui::Checkbox("octahedron spins (N)", &pyr_spin) || changed;
    bool moved = ImGui::SliderFloat("azimuth", &azimuth, 0.0f, 360.0f, "%.1f deg", ImGuiSliderFlags_AlwaysClamp);
    moved =
        ImGui::SliderFloat("elevation", &elevation, 1.0f, 179.0f, "%.1f deg", ImGuiSliderFlags_AlwaysClamp) || moved;
    if (moved)
        eye = compute_eye();
    if (changed || moved)
        lab_request_frames();
    views_panel_part();  // the debug view and the light gizmos (debug_views.cpp)
}

// ---- presets, Reset, Copy as C++ ----

char preset_path[512] = "lab-preset.txt";  // in the working directory, build/
std::string presets_message;               // the last thing a button did
bool presets_message_is_error = false;

void say(const std::string& message, bool error)
{
    presets_message = message;
    presets_message_is_error = error;
    std::fprintf(error ? stderr : stdout, "%s\n", message.c_str());
    std::fflush(error ? stderr : stdout);
}

void reset_records()
{
    Lights = scene_lights();
    Materials = scene_materials();
    for (GLuint i = 0; i < numLights; ++i)
        lightOn[i] = 1;
    upload_records();
    reset_user_uniforms();
    say("Lights and materials reset to the scene's own, your uniforms to their starts", false);
}

void copy_as_cpp()
{
    const std::string text = records_as_cpp();
    glfwSetClipboardString(glfwGetCurrentContext(), text.c_str());
    std::printf("%s", text.c_str());
    say("Copied as C++ (also printed above): paste over the records in app/lights.cpp", false);
}

void presets_tab()
{
    ImGui::InputText("file", preset_path, sizeof preset_path);
    std::string error;
    if (ImGui::Button("Save")) {
        if (save_preset(preset_path, error))
            say(std::string("Saved ") + preset_path, false);
        else
            say(error, true);
    }
    ImGui::SameLine();
    if (ImGui::Button("Load")) {
        if (load_preset(preset_path, error)) {
            upload_records();
            upload_user_uniforms();
            say(std::string("Loaded ") + preset_path, false);
        } else {
            say(error, true);
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset"))
        reset_records();
    ImGui::SameLine();
    if (ImGui::Button("Copy as C++"))
        copy_as_cpp();
    if (presets_message.empty())
        return;
    const ImVec4 colour = presets_message_is_error ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f) : ImVec4(0.7f, 0.9f, 0.7f, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextWrapped("%s", presets_message.c_str());
    ImGui::PopStyleColor();
}

// ---- the window ----

void frame_times()
{
    if (!frame_gpu_timed)
        ImGui::Text("CPU %.2f ms   GPU: no timer queries", frame_cpu_ms);
    else if (frame_gpu_ms < 0.0)
        ImGui::Text("CPU %.2f ms   GPU ...", frame_cpu_ms);
    else
        ImGui::Text("CPU %.2f ms   GPU %.2f ms", frame_cpu_ms, frame_gpu_ms);
}

// The panel's window: in the layout's column, whole height, moved and sized by the
// window alone; what does not fit scrolls.
constexpr int kLabPanelFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                               ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_HorizontalScrollbar;

void place_lab_panel()
{
    const LabLayout& layout = lab_window_layout;
    ImGui::SetNextWindowPos(ImVec2(layout.panel_x, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(layout.panel_width, layout.panel_height), ImGuiCond_Always);
}

}  // namespace

void draw_lab_panel()
{
    place_lab_panel();
    ImGui::Begin("Lab (Tab hides)", nullptr, kLabPanelFlags);
    ImGui::PushItemWidth(150.0f);
    frame_times();
    if (ImGui::BeginTabBar("parts")) {
        if (lesson_active() && ImGui::BeginTabItem("Lesson")) {
            draw_lesson_tab();  // lesson_tab.cpp
            ImGui::EndTabItem();
        }
        const struct {
            const char* name;
            void (*draw)();
            bool (*wanted)();  // true when the tab is to be chosen now; null: never
        } tabs[] = {{"Lights", lights_tab, nullptr},
                    {"Materials", materials_tab, nullptr},
                    {"Scene", scene_tab, nullptr},
                    {"Presets", presets_tab, nullptr},
                    {"Your uniforms", user_uniforms_tab, nullptr},
                    {"Probe", probe_tab, probe_tab_wanted}};
        for (const auto& tab : tabs) {
            const ImGuiTabItemFlags flags = tab.wanted && tab.wanted() ? ImGuiTabItemFlags_SetSelected : 0;
            if (ImGui::BeginTabItem(tab.name, nullptr, flags)) {
                tab.draw();
                ImGui::EndTabItem();
            }
        }
        ImGui::EndTabBar();
    }
    ImGui::PopItemWidth();
    ImGui::End();
}
