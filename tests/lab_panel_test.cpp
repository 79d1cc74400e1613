// The lab's panel, driven through the X server with real mouse and key events (xdotool)
// in a lab started in a copy of the data files: a colour dragged in the panel changes
// the lit pixels, the panel's switch and the key 1 flip the same light, typing into a
// panel field leaves the camera alone, Save, Reset, Load and Copy as C++ do what
// they say, and the Scene tab chooses the debug view and switches the light gizmos.
//
// The panel's widgets are found where Dear ImGui's default style (13-pixel font,
// 19-pixel frames, 4-pixel spacing) puts them in the panel at the window's top right;
// each test first checks a landmark there, so that a panel laid out otherwise fails
// with that, not with a puzzling picture.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "lab_process.h"
#include "pixel_checks.h"
#include "scene_probes.h"
#include "x_window.h"

namespace {

// ---- the panel's widgets, in window pixels ----

const Spot kPresetsTab = {563, 58};
const Region kSwitchOne = {524, 73, 538, 87};  // the check box of light 1 (Lights tab)
const Spot kDiffuseGreen = {420, 173};         // light 0's diffuse G field (Lights tab)
const Spot kFileField = {430, 81};             // the preset file's name (Presets tab)
const Spot kSave = {375, 104}, kLoad = {418, 104}, kReset = {465, 104}, kCopy = {540, 104};
const Region kSceneBesideThePanel = {0, 0, 340, 479};  // never under the panel
const Spot kEmptyCorner = {20, 460};                   // background, to click away from a field
const Spot kYourUniformsTab = {600, 58};
const Spot kFirstUniformGreen = {430, 80}, kFirstUniformBlue = {480, 80};  // a vec3's G and B fields

// Dear ImGui's check mark blue.
bool check_mark(Rgb c) { return near(c, {66, 150, 250}, 12); }

bool ticked(const Image& image, Region box)
{
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            if (check_mark(pixel(image, x, y)))
                return true;
    return false;
}

// ---- real pointer events ----

void settle() { sleep_seconds(0.3); }

void click(const LabRun& lab, Spot at)
{
    shell("xdotool mousemove --window " + lab.window + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
          " sleep 0.1 click 1");
    settle();
}

// Presses at `from`, moves to `to` in steps a frame each can see, releases.
void drag(const LabRun& lab, Spot from, Spot to)
{
    std::string command = "xdotool mousemove --window " + lab.window + " " + std::to_string(from.x) + " " +
                          std::to_string(from.y) + " sleep 0.1 mousedown 1 sleep 0.1";
    for (int step = 1; step <= 10; ++step) {
        const int x = from.x + (to.x - from.x) * step / 10, y = from.y + (to.y - from.y) * step / 10;
        command +=
            " mousemove --window " + lab.window + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.05";
    }
    shell(command + " mouseup 1");
    settle();
}

// Types `text` into the number field at `at` (Ctrl+click turns a drag into a text
// field), then Return.
void type_into(const LabRun& lab, Spot at, const std::string& text)
{
    shell("xdotool mousemove --window " + lab.window + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
          " sleep 0.1 keydown ctrl click 1 keyup ctrl sleep 0.2 type --delay 40 -- " + text);
    press_keys(lab.window, "Return");
    settle();
}

// ---- the scene's probes ----

// Wood in the white light's pool below it, and wood in the red spot's pool beside the
// cube (in front of it from the camera, wherever the cube stopped on its track).
const vec3 kWhitePool(0.0f, 0.0f, 2.0f);
const vec3 kRedPool(-6.0f, 0.0f, 1.25f);

// The lab with its animations stopped, so that pictures a moment apart are alike.
LabRun start_still_lab()
{
    LabRun lab = start_lab();
    if (!lab.window.empty()) {
        press_keys(lab.window, "v b n");
        settle();
    }
    return lab;
}

Rgb at(const Image& image, vec3 world)
{
    const Spot s = on_screen(world);
    return pixel(image, s.x, s.y);
}

class LabPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(lab.window.empty()) << lab.err();
        // The panel's first frame lays it out unseen; a slow build may take a while.
        Image first = still(lab.window);
        for (int tries = 0; tries < 30 && !ticked(first, kSwitchOne); ++tries)
            first = still(lab.window);
        ASSERT_TRUE(ticked(first, kSwitchOne)) << "no ticked switch of light 1 where the panel should show it: "
                                               << save_failure(first, "lab_panel_layout");
    }
    void TearDown() override
    {
        if (!lab.window.empty()) {
            EXPECT_EQ(quit(lab), 0) << lab.err();
        }
    }
    LabRun lab = start_still_lab();
};

TEST_F(LabPanel, ADiffuseColourDraggedChangesTheLitPixels)
{
    const Image before = still(lab.window);
    drag(lab, kDiffuseGreen, {kDiffuseGreen.x - 80, kDiffuseGreen.y});  // G from 255 towards 175
    const Image after = still(lab.window);

    // Less green from the white light, the same red: the pool turns pink.
    const Rgb was = at(before, kWhitePool), now = at(after, kWhitePool);
    EXPECT_LT(now.g, was.g - 15) << describe(was) << " then " << describe(now) << ": "
                                 << save_failure(after, "lab_panel_diffuse");
    EXPECT_NEAR(now.r, was.r, 3) << describe(was) << " then " << describe(now);
    EXPECT_TRUE(near(pixel(after, kEmptyCorner.x, kEmptyCorner.y), {102, 102, 102}));  // the clear colour
}

TEST_F(LabPanel, AnEditOutlivesAShaderReload)
{
    drag(lab, kDiffuseGreen, {kDiffuseGreen.x - 80, kDiffuseGreen.y});
    const Image edited = still(lab.window);
    const std::string shipped = read_file(lab.file("lighting.frag"));
    ASSERT_FALSE(shipped.empty());
    save_file(lab.file("lighting.frag"), shipped + "// saved again\n", SaveWay::InPlace);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded", 10)) << lab.out() << lab.err();
    settle();
    const Image reloaded = still(lab.window);
    EXPECT_TRUE(same_in(edited, reloaded, kSceneBesideThePanel)) << save_failure(reloaded, "lab_panel_reloaded");
}

TEST_F(LabPanel, TheSwitchAndTheKeyOneFlipTheSameLight)
{
    const Image on = still(lab.window);
    click(lab, {(kSwitchOne.x0 + kSwitchOne.x1) / 2, (kSwitchOne.y0 + kSwitchOne.y1) / 2});
    const Image off_by_switch = still(lab.window);
    EXPECT_FALSE(ticked(off_by_switch, kSwitchOne)) << save_failure(off_by_switch, "lab_panel_switch_off");
    EXPECT_LT(at(off_by_switch, kRedPool).r, at(on, kRedPool).r - 30)
        << describe(at(on, kRedPool)) << " then " << describe(at(off_by_switch, kRedPool));

    // The key flips what the switch set: back on, and the switch shows it.
    press_keys(lab.window, "1");
    settle();
    const Image on_by_key = still(lab.window);
    EXPECT_TRUE(ticked(on_by_key, kSwitchOne)) << save_failure(on_by_key, "lab_panel_key_on");
    EXPECT_TRUE(same_in(on, on_by_key, kSceneBesideThePanel)) << save_failure(on_by_key, "lab_panel_key_on_scene");

    press_keys(lab.window, "1");
    settle();
    const Image off_by_key = still(lab.window);
    EXPECT_FALSE(ticked(off_by_key, kSwitchOne)) << save_failure(off_by_key, "lab_panel_key_off");
    EXPECT_TRUE(same_in(off_by_switch, off_by_key, kSceneBesideThePanel));
}

TEST_F(LabPanel, KeysTypedIntoAFieldLeaveTheCameraWhereItWas)
{
    click(lab, kPresetsTab);
    const Image before = still(lab.window);
    click(lab, kFileField);
    press_keys(lab.window, "a a w w s d d a");
    const Image typed = still(lab.window);
    EXPECT_TRUE(same_in(before, typed, kSceneBesideThePanel)) << save_failure(typed, "lab_panel_typed");
    const Region field = {kFileField.x - 70, kFileField.y - 8, kFileField.x + 70, kFileField.y + 8};
    EXPECT_FALSE(same_in(before, typed, field)) << "the keys did not reach the field";

    // Away from the field the same key moves the camera.
    click(lab, kEmptyCorner);
    press_keys(lab.window, "a");
    settle();
    const Image orbited = still(lab.window);
    EXPECT_FALSE(same_in(typed, orbited, kSceneBesideThePanel)) << save_failure(orbited, "lab_panel_orbit");
}

TEST_F(LabPanel, SaveResetLoadAndCopyAsCpp)
{
    const Image scene_own = still(lab.window);
    drag(lab, kDiffuseGreen, {kDiffuseGreen.x - 80, kDiffuseGreen.y});
    const Image edited = still(lab.window);
    ASSERT_FALSE(same_in(scene_own, edited, kSceneBesideThePanel));

    click(lab, kPresetsTab);
    click(lab, kSave);
    const std::string preset = read_file(lab.file("run/lab-preset.txt"));
    EXPECT_NE(preset.find("\nlight 0 diffuse 1 0."), std::string::npos) << preset;

    click(lab, kReset);
    EXPECT_TRUE(same_in(scene_own, still(lab.window), kSceneBesideThePanel));
    click(lab, kLoad);
    const Image loaded = still(lab.window);
    EXPECT_TRUE(same_in(edited, loaded, kSceneBesideThePanel)) << save_failure(loaded, "lab_panel_loaded");

    click(lab, kCopy);
    EXPECT_TRUE(wait_for_text(lab, 1, "    const LightProperties whitePointLight = {PointLight,", 5)) << lab.out();
    EXPECT_TRUE(wait_for_text(lab, 1, "    const MaterialProperties whiteAcrylic = {", 5)) << lab.out();
}

TEST_F(LabPanel, AMalformedPresetSaysSoAndChangesNothing)
{
    write_file(lab.file("run"), "lab-preset.txt", "light 0 diffuse 1 0 0\n");
    const Image before = still(lab.window);
    click(lab, kPresetsTab);
    click(lab, kLoad);
    EXPECT_TRUE(wait_for_text(lab, 2, "lab-preset.txt:1: light 0 diffuse takes 4 numbers, not 3", 5)) << lab.err();
    EXPECT_TRUE(same_in(before, still(lab.window), kSceneBesideThePanel));
}

// ---- numbers typed into a field ----

// A number typed into a field (Ctrl+click turns a drag into a text field), beyond what
// the field holds: the panel keeps it finite and in the field's range, so the preset
// saved from it loads back.
struct Typed {
    const char* name;
    Spot tab;           // {0, 0}: the Lights tab, open at the start
    Spot field;         // one number of the field
    const char* text;   // typed, then Return
    const char* saved;  // the preset's line for the field
};

const Typed kTyped[] = {
    // light 0's position x: 1e39 reads as infinity; the largest float is kept.
    {"position_beyond_a_float", {0, 0}, {380, 219}, "1e39", "\nlight 0 position 3.4028235e+38 5 0 1\n"},
    {"position_beyond_a_float_below", {0, 0}, {380, 219}, "-1e39", "\nlight 0 position -3.4028235e+38 5 0 1\n"},
    // light 0's ambient red, 0 to 255 in the field: 300 is above the colour's 1.
    {"colour_above_one", {0, 0}, {378, 150}, "300", "\nlight 0 ambient 1 0 0 1\n"},
};

class TypedNumber : public LabPanel, public ::testing::WithParamInterface<Typed> {};

TEST_P(TypedNumber, IsKeptInItsRangeSoThatThePresetLoadsBack)
{
    const Typed& c = GetParam();
    if (c.tab.x != 0)
        click(lab, c.tab);
    type_into(lab, c.field, c.text);

    click(lab, kPresetsTab);
    click(lab, kSave);
    const std::string preset = read_file(lab.file("run/lab-preset.txt"));
    EXPECT_NE(preset.find(c.saved), std::string::npos) << preset;
    click(lab, kLoad);
    EXPECT_TRUE(wait_for_text(lab, 1, "Loaded lab-preset.txt", 5)) << lab.err();
    EXPECT_EQ(lab.err().find("lab-preset.txt:"), std::string::npos) << lab.err();
}

INSTANTIATE_TEST_SUITE_P(LabPanel, TypedNumber, ::testing::ValuesIn(kTyped),
                         [](const ::testing::TestParamInfo<Typed>& param) { return param.param.name; });

// ---- your own uniforms (user_uniforms.h) ----

// The cube's pixels within 3/255 of `colour`.
int cube_pixels_like(const Image& image, Rgb colour)
{
    const Region track = region_of(vec3(-6.5f, 0.0f, -2.0f), vec3(-5.5f, 1.0f, 1.0f));
    int count = 0;
    for (int y = track.y0; y <= track.y1; ++y)
        for (int x = track.x0; x <= track.x1; ++x)
            count += near(pixel(image, x, y), colour) ? 1 : 0;
    return count;
}

// A uniform of the learner's own gets a control; its value reaches the pixels, is kept
// across a reload by its name and type, and goes into a preset and back.
TEST_F(LabPanel, YourUniformGetsAControlWhoseValueReachesThePixels)
{
    const std::string shipped = read_file(lab.file("lighting.frag"));
    const std::string last = "frag_colour = vec4(min(colour, vec3(1.0)), m.diffuse.a);";
    std::string tinted = shipped;
    tinted.replace(tinted.find(last), last.size(),
                   "frag_colour = Material == 1 ? vec4(tint, 1.0) : vec4(min(colour, vec3(1.0)), m.diffuse.a);");
    tinted.replace(tinted.find("uniform int Material;"), 0, "uniform vec3 tint;  // = 1.0\n");
    save_file(lab.file("lighting.frag"), tinted, SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded")) << lab.out() << lab.err();
    EXPECT_NE(lab.err().find(": contract: note: uniform tint is yours: the panel's Your uniforms tab sets it (now (1, "
                             "1, 1))\n"),
              std::string::npos)
        << lab.err();
    const Rgb kWhite = {255, 255, 255}, kRed = {255, 0, 0};
    const auto all = [](Rgb colour) { return [colour](const Image& i) { return cube_pixels_like(i, colour) > 300; }; };
    EXPECT_GT(cube_pixels_like(picture_when(lab, all(kWhite)), kWhite), 300) << "the start (1, 1, 1) does not draw";

    click(lab, kYourUniformsTab);
    type_into(lab, kFirstUniformGreen, "0");
    type_into(lab, kFirstUniformBlue, "0");
    const Image red = picture_when(lab, all(kRed));
    EXPECT_GT(cube_pixels_like(red, kRed), 300) << save_failure(red, "lab_panel_tint_red");

    // Saved again: the new program gets the kept value.
    save_file(lab.file("lighting.frag"), tinted + "// saved again\n", SaveWay::InPlace);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded", 10, 2)) << lab.out() << lab.err();
    settle();
    const Image reloaded = still(lab.window);
    EXPECT_GT(cube_pixels_like(reloaded, kRed), 300) << save_failure(reloaded, "lab_panel_tint_reloaded");

    // A preset keeps it; Reset puts its start back; Load brings the preset's back.
    click(lab, kPresetsTab);
    click(lab, kSave);
    const std::string preset = read_file(lab.file("run/lab-preset.txt"));
    EXPECT_NE(preset.find("\nuniform tint vec3 1 0 0\n"), std::string::npos) << preset;
    click(lab, kReset);
    const Image reset = picture_when(lab, all(kWhite));
    EXPECT_GT(cube_pixels_like(reset, kWhite), 300) << save_failure(reset, "lab_panel_tint_reset");
    click(lab, kLoad);
    const Image loaded = picture_when(lab, all(kRed));
    EXPECT_GT(cube_pixels_like(loaded, kRed), 300) << save_failure(loaded, "lab_panel_tint_loaded");
}

// ---- the Scene tab's debug view and light gizmos (debug_views.cpp) ----

TEST_F(LabPanel, TheSceneTabChoosesTheViewAndSwitchesTheGizmos)
{
    const Spot kSceneTab = {510, 58}, kViewCombo = {430, 199}, kGizmoSwitch = {367, 222};
    const Spot kNormalsItem = {420, 241};  // the combo's second item, once it is open
    const vec3 kOpenSlab(-3.0f, 0.0f, 2.0f), kWhiteLight(0.0f, 5.0f, 0.0f);
    click(lab, kSceneTab);
    click(lab, kViewCombo);
    click(lab, kNormalsItem);
    ASSERT_TRUE(wait_for_text(lab, 1, "View: normals as colours")) << lab.out();
    const Spot slab = on_screen(kOpenSlab), light = on_screen(kWhiteLight);
    const auto up = [slab](const Image& i) { return near(pixel(i, slab.x, slab.y), {128, 255, 128}); };
    const Image normals = picture_when(lab, up);
    EXPECT_TRUE(pixel_is(normals, slab.x, slab.y, {128, 255, 128}, "lab_panel_normals"));
    EXPECT_FALSE(near(pixel(normals, light.x, light.y), {255, 255, 255}));

    click(lab, kGizmoSwitch);
    ASSERT_TRUE(wait_for_text(lab, 1, "Light gizmos on")) << lab.out();
    const auto marked = [light](const Image& i) { return near(pixel(i, light.x, light.y), {255, 255, 255}); };
    EXPECT_TRUE(pixel_is(picture_when(lab, marked), light.x, light.y, {255, 255, 255}, "lab_panel_gizmos"));
}

}  // namespace
