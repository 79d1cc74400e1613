// Sections: what is asked (the key, the click); the target and the probe program;
// drawing a probe; reading it back; the panel's tab.
//
// Choices:
// - The probe draws into a target of one pixel, four 32-bit float colours and a depth:
//   the scene's viewport moved so that the pixel asked for falls on it, so that every
//   figure is the window's own at that pixel, with nothing else drawn.
// - Six passes: the surface's (ProbeLight -1), one for each light, then the learner's
//   program; each with blending off, so that every pass sees the same front surface
//   (the see-through octahedron's where it covers the pixel) and the colour read is
//   the one the learner's program wrote there, not blended.
// - The figures go to a pixel buffer and a fence; a later frame takes them once the
//   fence has passed, and until then frames keep coming (lab_request_frames).
// - While P is held the probe follows the mouse: a new pixel, or a scene that moves,
//   is probed again once the last probe is in; a still mouse over a still scene asks
//   for nothing more.
// - The object is named by its model matrix's translation, the place the viewer draws
//   each of the six at (drawing.h, scene.h), as they stood when the probe was drawn.
#include "probe.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "builtin_shaders.h"
#include "drawing.h"
#include "imgui.h"
#include "lab_state.h"
#include "lab_values.h"
#include "probe_figures.h"
#include "program.h"
#include "program_names.h"
#include "scene.h"

namespace {

// ---- what is asked ----

bool key_held = false;
bool click_asked = false;
double click_x = 0.0, click_y = 0.0;  // the click's window coordinates
bool tab_wanted = false;

// ---- the target and the probe program ----

constexpr int kAttachments = 4;
constexpr int kSlots =
    kAttachments * (1 + kProbeLights) + 1;  // vec4s read back: the surface's, the lights', the colour
GLuint target = 0, colours[kAttachments] = {}, depth = 0, pixels = 0;
ProgramNames probe_names;
GLint probe_light_loc = -1;
bool built = false;

void build()
{
    built = true;
    const GLuint program = build_builtin_program("probe", shipped_vertex_source, probe_fragment_source().c_str());
    probe_names = names_of(program);
    probe_light_loc = glGetUniformLocation(program, "ProbeLight");
    if (!program)
        return;
    glGenFramebuffers(1, &target);
    glGenRenderbuffers(kAttachments, colours);
    glGenRenderbuffers(1, &depth);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    for (int k = 0; k < kAttachments; ++k) {
        glBindRenderbuffer(GL_RENDERBUFFER, colours[k]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA32F, 1, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(k), GL_RENDERBUFFER,
                                  colours[k]);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 1, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenBuffers(1, &pixels);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixels);
    glBufferData(GL_PIXEL_PACK_BUFFER, kSlots * 4 * sizeof(float), nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

// ---- drawing a probe ----

struct SceneObject {
    const char* name;
    const vec3* place;
};
const SceneObject objects[] = {{"the slab", &slab_position},
                               {"the half-disc", &half_disc_position},
                               {"the cylinder", &base_cylinder_position},
                               {"the cube", &cube_pos},
                               {"the sphere", &sphere_pos},
                               {"the octahedron", &pyr_pos}};
constexpr int kObjects = static_cast<int>(sizeof objects / sizeof objects[0]);

// A probe drawn and not yet read back.
struct Drawn {
    GLsync fence = nullptr;
    int x = 0, y = 0;  // framebuffer pixels from the top-left
    bool print = false;
    vec3 places[kObjects];
};
Drawn drawn;
int last_x = -1, last_y = -1;  // the pixel probed last

// One pass: the targets cleared, the scene drawn with `names`, the first `count`
// targets read into slots from `slot` on.
void pass(const ProgramNames& names, int count, int slot)
{
    static const GLenum buffers[kAttachments] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                                 GL_COLOR_ATTACHMENT3};
    const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f}, far = 1.0f;
    glDrawBuffers(count, buffers);
    for (int k = 0; k < count; ++k)
        glClearBufferfv(GL_COLOR, k, zero);
    glClearBufferfv(GL_DEPTH, 0, &far);
    draw_with(names, render_scene);
    for (int k = 0; k < count; ++k) {
        glReadBuffer(buffers[k]);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>((slot + k) * 4 * sizeof(float))));
    }
}

// Draws the probe of framebuffer pixel (x, y), from the top-left, in the scene's
// viewport (vx, vy, vw, vh as the GL has it).
void draw_probe(int x, int y, bool print, const GLint (&viewport)[4])
{
    const int gl_y = lab_pixels_down - 1 - y;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixels);
    glDisable(GL_BLEND);
    // display() behind an empty scissor sets the frame's projection and view and draws
    // nothing; then the viewport puts the pixel on the target's one.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    display_with(probe_names);
    glDisable(GL_SCISSOR_TEST);
    glViewport(viewport[0] - x, viewport[1] - gl_y, viewport[2], viewport[3]);
    glProgramUniform1i(probe_names.program, probe_light_loc, -1);
    pass(probe_names, kAttachments, 0);
    for (int i = 0; i < kProbeLights; ++i) {
        glProgramUniform1i(probe_names.program, probe_light_loc, i);
        pass(probe_names, kAttachments, kAttachments * (1 + i));
    }
    pass(names_in_use(), 1, kSlots - 1);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_BLEND);
    drawn.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    drawn.x = x;
    drawn.y = y;
    drawn.print = print;
    for (int k = 0; k < kObjects; ++k)
        drawn.places[k] = *objects[k].place;
    last_x = x;
    last_y = y;
}

// ---- reading it back ----

ProbeReading shown;
bool have_reading = false;
bool held_reading = false;  // `shown` was taken while P is held

void print_reading()
{
    std::printf("%s", probe_text(shown).c_str());
    std::fflush(stdout);
}

const char* object_at(vec3 place)
{
    for (int k = 0; k < kObjects; ++k)
        if (glm::length(place - drawn.places[k]) < 1e-3f)
            return objects[k].name;
    return "an object";
}

ProbeReading reading_of(const float (&v)[kSlots][4])
{
    ProbeReading r;
    r.x = drawn.x;
    r.y = drawn.y;
    r.surface = v[1][3] == 1.0f;
    if (!r.surface)
        return r;
    const auto rgb = [&v](int slot) { return vec3(v[slot][0], v[slot][1], v[slot][2]); };
    const int material = static_cast<int>(v[0][3]);
    r.material = material >= 0 && material < 4 ? material_labels[material] : "?";
    r.object = object_at(rgb(2));
    r.position = rgb(0);
    r.normal = rgb(1);
    for (int i = 0; i < kProbeLights; ++i) {
        const int at = kAttachments * (1 + i);
        r.lights[i] = {v[at][0] == 1.0f, v[at][1], v[at][2], v[at][3], rgb(at + 1), rgb(at + 2), rgb(at + 3)};
        r.light_names[i] = light_labels[i];
    }
    r.drawn = vec4(v[kSlots - 1][0], v[kSlots - 1][1], v[kSlots - 1][2], v[kSlots - 1][3]);
    return r;
}

// Takes the drawn probe's figures once its fence has passed; true when it did.
bool take_figures()
{
    const GLenum state = glClientWaitSync(drawn.fence, 0, 0);
    if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED)
        return false;
    glDeleteSync(drawn.fence);
    drawn.fence = nullptr;
    float v[kSlots][4];
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixels);
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, sizeof v, v);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    shown = reading_of(v);
    have_reading = true;
    held_reading = key_held;
    if (drawn.print)
        print_reading();
    lab_request_frames();  // the panel shows them
    return true;
}

// The framebuffer pixel under the window coordinates (cx, cy), from the top-left, if
// it lies in the scene's viewport and not under a window of the lab's.
bool scene_pixel(double cx, double cy, const GLint (&viewport)[4], int& x, int& y)
{
    if (lab_window_width <= 0 || lab_window_height <= 0 || ImGui::GetIO().WantCaptureMouse)
        return false;
    x = static_cast<int>(std::floor(cx * lab_pixels_across / lab_window_width));
    y = static_cast<int>(std::floor(cy * lab_pixels_down / lab_window_height));
    const int gl_y = lab_pixels_down - 1 - y;
    return x >= viewport[0] && x < viewport[0] + viewport[2] && gl_y >= viewport[1] && gl_y < viewport[1] + viewport[3];
}

}  // namespace

bool take_probe_key(int key, int action)
{
    if (key != GLFW_KEY_P)
        return false;
    if (action == GLFW_PRESS) {
        tab_wanted = true;
        lab_panel_shown = true;
        last_x = last_y = -1;
        held_reading = false;
    }
    key_held = action != GLFW_RELEASE;
    if (action == GLFW_RELEASE && drawn.fence)
        drawn.print = true;  // the last pixel's figures, once they are in
    else if (action == GLFW_RELEASE && held_reading)
        print_reading();
    return true;
}

bool take_probe_click(GLFWwindow* window, int button, int action, int mods)
{
    if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS || !(mods & GLFW_MOD_SHIFT) ||
        ImGui::GetIO().WantCaptureMouse)
        return false;
    glfwGetCursorPos(window, &click_x, &click_y);
    click_asked = true;
    tab_wanted = true;
    lab_panel_shown = true;
    return true;
}

void run_probe(GLFWwindow* window)
{
    if (drawn.fence && !take_figures()) {
        lab_request_frames();
        return;
    }
    if (!click_asked && !key_held)
        return;
    if (!built)
        build();
    if (!probe_names.program)
        return;  // the lab's probe program did not build (said on standard error)
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double cx = click_x, cy = click_y;
    if (!click_asked)
        glfwGetCursorPos(window, &cx, &cy);
    const bool print = click_asked;
    click_asked = false;
    int x = 0, y = 0;
    if (!lighting_program || !scene_pixel(cx, cy, viewport, x, y))
        return;
    const bool moving = cube_slide || sphere_bounce || pyr_spin;
    if (!print && x == last_x && y == last_y && !moving)
        return;
    draw_probe(x, y, print, viewport);
    lab_request_frames();
}

// ---- the panel's tab ----

namespace {

// A colour's three numbers to two places, without the leading 0 of those below 1
// (".46 .32 .11"), so that the terms of four lights fit the panel's column.
void rgb_cell(vec3 c)
{
    std::string text;
    for (int k = 0; k < 3; ++k) {
        char number[16];
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(c[k]));
        text += (k ? " " : "") + std::string(number[0] == '0' ? number + 1 : number);
    }
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(text.c_str());
}

void number_cell(float v)
{
    ImGui::TableNextColumn();
    ImGui::Text("%.3f", v);
}

constexpr ImGuiTableFlags kTable = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg;

}  // namespace

bool probe_tab_wanted()
{
    const bool wanted = tab_wanted;
    tab_wanted = false;
    return wanted;
}

void probe_tab()
{
    if (!have_reading) {
        ImGui::TextUnformatted("Hold P over the scene, or Shift+click it:\nthe lighting at that pixel shows here.");
        return;
    }
    const ProbeReading& r = shown;
    if (!r.surface) {
        ImGui::Text("Pixel (%d, %d): the background.", r.x, r.y);
        return;
    }
    ImGui::Text("Pixel (%d, %d): %s, %s", r.x, r.y, r.object.c_str(), r.material.c_str());
    ImGui::Text("at %.2f %.2f %.2f, normal %.2f %.2f %.2f", r.position.x, r.position.y, r.position.z, r.normal.x,
                r.normal.y, r.normal.z);
    if (ImGui::BeginTable("figures", 5, kTable)) {
        for (const char* heading : {"light", "", "N.L", "R.V", "spot"})
            ImGui::TableSetupColumn(heading);
        ImGui::TableHeadersRow();
        for (int i = 0; i < kProbeLights; ++i) {
            const ProbeLightFigures& l = r.lights[i];
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(r.light_names[i]);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(l.on ? "on" : "off");
            number_cell(l.n_dot_l);
            number_cell(l.r_dot_v);
            number_cell(l.spot);
        }
        ImGui::EndTable();
    }
    if (ImGui::BeginTable("terms", 4, kTable)) {
        for (const char* heading : {"light", "ambient", "diffuse", "specular"})
            ImGui::TableSetupColumn(heading);
        ImGui::TableHeadersRow();
        for (int i = 0; i < kProbeLights; ++i) {
            ImGui::TableNextColumn();
            ImGui::Text("%d", i);
            rgb_cell(r.lights[i].ambient);
            rgb_cell(r.lights[i].diffuse);
            rgb_cell(r.lights[i].specular);
        }
        ImGui::EndTable();
    }
    const vec3 sum = probe_sum(r), clamped = glm::min(sum, vec3(1.0f));
    ImGui::Text("lights on, sum  %.3f %.3f %.3f", sum.r, sum.g, sum.b);
    if (clamped != sum)
        ImGui::Text("clamped to 1    %.3f %.3f %.3f", clamped.r, clamped.g, clamped.b);
    ImGui::Text("your program    %.3f %.3f %.3f", r.drawn.r, r.drawn.g, r.drawn.b);
    ImGui::Text("  and alpha     %.3f", r.drawn.a);
    if (key_held)
        ImGui::TextDisabled("following the mouse while P is held");
}
