// The lab's panel, driven through the X server with real mouse and key events (xdotool)
// in a lab started in a copy of the data files: a colour dragged in the panel changes
// the lit pixels, the panel's switch and the key 1 flip the same light, typing into a
// panel field leaves the camera alone, Save, Reset, Load and Copy as C++ do what
// they say, and the Scene tab chooses the debug view and switches the light gizmos.
//
// The panel's widgets are found where Dear ImGui's default style (13-pixel font,
// 19-pixel frames, 4-pixel spacing) puts them in the panel's column beside the scene,
// from its top-left corner (drive/lab_window's in_panel); each test first checks a
// landmark there, so that a panel laid out otherwise fails with that, not with a
// puzzling picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "child_process.h"
#include "cube_flat.h"
#include "images.h"
#include "lab_layout.h"
#include "lab_process.h"
#include "lab_window.h"
#include "pixel_checks.h"
#include "scene.h"
#include "scene_probes.h"
#include "temp_files.h"
#include "x_window.h"

namespace {

// ---- the panel's widgets, in window pixels ----

const Spot kPresetsTab = in_panel(186, 54);
const Spot kSwitchOneCorner = in_panel(175, 69);
const Region kSwitchOne = {kSwitchOneCorner.x, kSwitchOneCorner.y, kSwitchOneCorner.x + 14,
                           kSwitchOneCorner.y + 14};  // the check box of light 1 (Lights tab)
const Spot kDiffuseGreen = in_panel(71, 169);         // light 0's diffuse G field (Lights tab)
const Spot kFileField = in_panel(81, 77);             // the preset file's name (Presets tab)
const Spot kSave = in_panel(26, 100), kLoad = in_panel(69, 100), kReset = in_panel(116, 100),
           kCopy = in_panel(191, 100);
const Region kScene = kWholeWindow;   // the scene, beside the panel
const Spot kEmptyCorner = {20, 460};  // background, to click away from a field
const Spot kYourUniformsTab = in_panel(239, 54);
const Spot kFirstUniformGreen = in_panel(81, 76), kFirstUniformBlue = in_panel(131, 76);  // a vec3's G and B fields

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

void settle() { sleep_seconds(0.3); }

// Types `text` into the number field at `at` (Ctrl+click turns a drag into a text
// field), then Return.
void type_into(const LabRun& lab, Spot at, const std::string& text)
{
    click_at(lab, at, "ctrl");
    shell("xdotool type --delay 40 -- " + text);
    press_keys(lab.window, "Return");
    settle();
}

// ---- the scene's probes ----

// Wood in the white light's pool below it, and wood in the red spot's pool beside the
// cube (in front of it from the camera, wherever the cube stopped on its track).
const vec3 kWhitePool(0.0f, 0.0f, 2.0f);
const vec3 kRedPool(-6.0f, 0.0f, 1.25f);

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
    EXPECT_TRUE(same_in(edited, reloaded, kScene)) << save_failure(reloaded, "lab_panel_reloaded");
}

TEST_F(LabPanel, TheSwitchAndTheKeyOneFlipTheSameLight)
{
    const Image on = still(lab.window);
    click_at(lab, {(kSwitchOne.x0 + kSwitchOne.x1) / 2, (kSwitchOne.y0 + kSwitchOne.y1) / 2});
    // The panel shows the switch off in the frame of the click; the scene follows in the
    // next, after the new values' trial, which may take longer than still()'s 0.2 s.
    const Image off_by_switch = picture_when(lab, [&on](const Image& image) {
        return !ticked(image, kSwitchOne) && at(image, kRedPool).r < at(on, kRedPool).r - 30;
    });
    EXPECT_FALSE(ticked(off_by_switch, kSwitchOne)) << save_failure(off_by_switch, "lab_panel_switch_off");
    EXPECT_LT(at(off_by_switch, kRedPool).r, at(on, kRedPool).r - 30)
        << describe(at(on, kRedPool)) << " then " << describe(at(off_by_switch, kRedPool));

    // The key flips what the switch set: back on, and the switch shows it.
    press_keys(lab.window, "1");
    settle();
    const Image on_by_key = still(lab.window);
    EXPECT_TRUE(ticked(on_by_key, kSwitchOne)) << save_failure(on_by_key, "lab_panel_key_on");
    EXPECT_TRUE(same_in(on, on_by_key, kScene)) << save_failure(on_by_key, "lab_panel_key_on_scene");

    press_keys(lab.window, "1");
    settle();
    const Image off_by_key = still(lab.window);
    EXPECT_FALSE(ticked(off_by_key, kSwitchOne)) << save_failure(off_by_key, "lab_panel_key_off");
    EXPECT_TRUE(same_in(off_by_switch, off_by_key, kScene));
}

TEST_F(LabPanel, KeysTypedIntoAFieldLeaveTheCameraWhereItWas)
{
    click_at(lab, kPresetsTab);
    const Image before = still(lab.window);
    click_at(lab, kFileField);
    press_keys(lab.window, "a a w w s d d a");
    const Image typed = still(lab.window);
    EXPECT_TRUE(same_in(before, typed, kScene)) << save_failure(typed, "lab_panel_typed");
    const Region field = {kFileField.x - 70, kFileField.y - 8, kFileField.x + 70, kFileField.y + 8};
    EXPECT_FALSE(same_in(before, typed, field)) << "the keys did not reach the field";

    // Away from the field the same key moves the camera.
    click_at(lab, kEmptyCorner);
    press_keys(lab.window, "a");
    settle();
    const Image orbited = still(lab.window);
    EXPECT_FALSE(same_in(typed, orbited, kScene)) << save_failure(orbited, "lab_panel_orbit");
}

TEST_F(LabPanel, SaveResetLoadAndCopyAsCpp)
{
    const Image scene_own = still(lab.window);
    drag(lab, kDiffuseGreen, {kDiffuseGreen.x - 80, kDiffuseGreen.y});
    const Image edited = still(lab.window);
    ASSERT_FALSE(same_in(scene_own, edited, kScene));

    click_at(lab, kPresetsTab);
    click_at(lab, kSave);
    const std::string preset = read_file(lab.file("run/lab-preset.txt"));
    EXPECT_NE(preset.find("\nlight 0 diffuse 1 0."), std::string::npos) << preset;

    click_at(lab, kReset);
    EXPECT_TRUE(same_in(scene_own, still(lab.window), kScene));
    click_at(lab, kLoad);
    const Image loaded = still(lab.window);
    EXPECT_TRUE(same_in(edited, loaded, kScene)) << save_failure(loaded, "lab_panel_loaded");

    click_at(lab, kCopy);
    EXPECT_TRUE(wait_for_text(lab, 1, "    const LightProperties whitePointLight = {PointLight,", 5)) << lab.out();
    EXPECT_TRUE(wait_for_text(lab, 1, "    const MaterialProperties whiteAcrylic = {", 5)) << lab.out();
}

TEST_F(LabPanel, AMalformedPresetSaysSoAndChangesNothing)
{
    write_file(lab.file("run"), "lab-preset.txt", "light 0 diffuse 1 0 0\n");
    const Image before = still(lab.window);
    click_at(lab, kPresetsTab);
    click_at(lab, kLoad);
    EXPECT_TRUE(wait_for_text(lab, 2, "lab-preset.txt:1: light 0 diffuse takes 4 numbers, not 3", 5)) << lab.err();
    EXPECT_TRUE(same_in(before, still(lab.window), kScene));
}

// ---- the panel beside the scene, at every size of the window ----

// Dear ImGui's title bar, the window focused or not.
bool title_bar(Rgb c) { return near(c, {41, 74, 122}) || near(c, {10, 10, 10}); }
// The panel's body or its scroll bar: dark grey.
bool panel_body(Rgb c) { return std::max({c.r, c.g, c.b}) < 40; }

// The panel's column, from the layout: its title bar from the column's left edge to
// the window's right edge and its body down to the window's bottom, the scene's
// background just left of it; the scene in the room left, drawn for that room (the
// slab's wood where the viewer's projection of that size puts it).
::testing::AssertionResult laid_out(const Image& picture, int width, int height, bool panel_shown,
                                    const std::string& name)
{
    const LabLayout layout = lab_layout_at(width, height, panel_shown);
    const int column = static_cast<int>(layout.panel_x);
    std::string wrong;
    if (picture.width != width || picture.height != height)
        wrong += " the window is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + ";";
    if (panel_shown) {
        if (!title_bar(pixel(picture, column + 3, 5)) || !title_bar(pixel(picture, width - 4, 5)))
            wrong += " no title bar across the column;";
        if (!panel_body(pixel(picture, column + 3, height - 4)) || !panel_body(pixel(picture, width - 4, height - 4)))
            wrong += " no panel down to the window's bottom;";
    }
    if (!background(pixel(picture, column - 3, 5)) || !background(pixel(picture, 3, height - 4)))
        wrong += " the scene's background is not beside the column;";
    for (const vec3 slab : {vec3(-3.0f, 0.0f, 2.0f), vec3(3.0f, 0.0f, 2.0f), vec3(0.0f, 0.0f, -3.0f)}) {
        const Spot s = on_screen(slab, start_camera, layout.scene_width, layout.scene_height);
        if (!wood(pixel(picture, s.x, s.y)))
            wrong += " no wood at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ");";
    }
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << width << " x " << height << ":" << wrong << " "
                                         << save_failure(picture, name);
}

struct SizeCase {
    const char* name;
    int width, height;
};

class LabWindowSize : public LabPanel, public ::testing::WithParamInterface<SizeCase> {};

// Resized, the panel keeps to its column within the window and the scene takes the
// rest, aspect-correct; the panel's widgets work where it now is; Tab gives the scene
// the whole window, and shows the panel again where the size puts it.
TEST_P(LabWindowSize, ThePanelFollowsAndTheSceneTakesTheRest)
{
    const SizeCase& size = GetParam();
    const std::string name = std::string("lab_panel_size_") + size.name;
    resize_window(lab, size.width, size.height);
    const auto at_size = [&size](bool shown) {
        return [&size, shown](const Image& i) { return bool(laid_out(i, size.width, size.height, shown, "")); };
    };
    EXPECT_TRUE(laid_out(picture_when(lab, at_size(true)), size.width, size.height, true, name));

    // The switch of light 1, where the column now starts (it shows at every size).
    const LabLayout layout = lab_layout_at(size.width, size.height);
    const Spot switch_one = {static_cast<int>(layout.panel_x) + 182, 76};
    const Region box = {switch_one.x - 7, switch_one.y - 7, switch_one.x + 7, switch_one.y + 7};
    if (layout.panel_width >= 200.0f) {
        click_at(lab, switch_one);
        const Image off = still(lab.window);
        EXPECT_FALSE(ticked(off, box)) << "the switch did not take the click: " << save_failure(off, name + "_click");
    }

    press_keys(lab.window, "Tab");
    EXPECT_TRUE(laid_out(picture_when(lab, at_size(false)), size.width, size.height, false, name + "_hidden"));
    press_keys(lab.window, "Tab");
    EXPECT_TRUE(laid_out(picture_when(lab, at_size(true)), size.width, size.height, true, name + "_shown"));
}

INSTANTIATE_TEST_SUITE_P(Lab, LabWindowSize,
                         ::testing::Values(SizeCase{"opening", kLabWindowWidth, kLabWindowHeight},
                                           SizeCase{"small", 360, 260}, SizeCase{"large", 1000, 700},
                                           SizeCase{"tall", 400, 700}, SizeCase{"wide", 1020, 300}),
                         [](const ::testing::TestParamInfo<SizeCase>& row) { return std::string(row.param.name); });

// ---- Escape ----

// A key held down for a while, so that the lab draws frames between its press and
// its release (as a person's key press does).
void hold_key(const LabRun& lab, const std::string& key)
{
    shell("xdotool windowfocus --sync " + lab.window + " keydown " + key + " sleep 0.3 keyup " + key);
}

struct EscapeCase {
    const char* name;
    void (*before)(const LabRun& lab);
    int escapes;  // held before the lab ends: 2 when the first leaves a field
};

class LabEscape : public LabPanel, public ::testing::WithParamInterface<EscapeCase> {};

// Escape ends the lab whatever the panel holds, but for a field being typed into:
// there the first Escape leaves the field (and its release does not end the lab),
// the next ends it.
TEST_P(LabEscape, EndsTheLabUnlessAFieldIsTypedInto)
{
    GetParam().before(lab);
    for (int escape = 1; escape < GetParam().escapes; ++escape) {
        const Image before = still(lab.window);
        hold_key(lab, "Escape");
        const Image after = still(lab.window);
        ASSERT_TRUE(running(lab)) << "Escape " << escape << " ended the lab";
        EXPECT_FALSE(same_in(before, after, {kFileField.x - 70, kFileField.y - 9, kFileField.x + 70, kFileField.y + 9}))
            << "the field was not left: " << save_failure(after, "lab_escape_field");
    }
    hold_key(lab, "Escape");
    EXPECT_EQ(wait_for_exit(lab.process.pid, 20), 0) << lab.err();
    shell("xdotool mouseup 1");  // a button held by `before` is let go for the next test
    lab.process.pid = -1;
    lab.window.clear();  // ended: nothing for TearDown to quit
}

INSTANTIATE_TEST_SUITE_P(
    Lab, LabEscape,
    ::testing::Values(EscapeCase{"at_once", [](const LabRun&) {}, 1},
                      // Tab twice: the panel hidden and shown again, Dear ImGui's tabbing through it.
                      EscapeCase{"after_tab_tab", [](const LabRun& l) { press_keys(l.window, "Tab Tab"); }, 1},
                      EscapeCase{"after_a_click_in_the_panel", [](const LabRun& l) { click_at(l, kPresetsTab); }, 1},
                      EscapeCase{"while_a_field_is_held_with_the_mouse",
                                 [](const LabRun& l) {
                                     shell("xdotool mousemove --window " + l.window + " " +
                                           std::to_string(kDiffuseGreen.x) + " " + std::to_string(kDiffuseGreen.y) +
                                           " sleep 0.1 mousedown 1 sleep 0.3");
                                 },
                                 1},
                      EscapeCase{"after_leaving_a_field",
                                 [](const LabRun& l) {
                                     click_at(l, kPresetsTab);
                                     click_at(l, kFileField);
                                     click_at(l, kEmptyCorner);
                                 },
                                 1},
                      EscapeCase{"typing_into_a_field",
                                 [](const LabRun& l) {
                                     click_at(l, kPresetsTab);
                                     click_at(l, kFileField);
                                     press_keys(l.window, "x");
                                 },
                                 2}),
    [](const ::testing::TestParamInfo<EscapeCase>& row) { return std::string(row.param.name); });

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
    {"position_beyond_a_float", {0, 0}, in_panel(31, 215), "1e39", "\nlight 0 position 3.4028235e+38 5 0 1\n"},
    {"position_beyond_a_float_below", {0, 0}, in_panel(31, 215), "-1e39", "\nlight 0 position -3.4028235e+38 5 0 1\n"},
    // light 0's ambient red, 0 to 255 in the field: 300 is above the colour's 1.
    {"colour_above_one", {0, 0}, in_panel(29, 146), "300", "\nlight 0 ambient 1 0 0 1\n"},
};

class TypedNumber : public LabPanel, public ::testing::WithParamInterface<Typed> {};

TEST_P(TypedNumber, IsKeptInItsRangeSoThatThePresetLoadsBack)
{
    const Typed& c = GetParam();
    if (c.tab.x != 0)
        click_at(lab, c.tab);
    type_into(lab, c.field, c.text);

    click_at(lab, kPresetsTab);
    click_at(lab, kSave);
    const std::string preset = read_file(lab.file("run/lab-preset.txt"));
    EXPECT_NE(preset.find(c.saved), std::string::npos) << preset;
    click_at(lab, kLoad);
    EXPECT_TRUE(wait_for_text(lab, 1, "Loaded lab-preset.txt", 5)) << lab.err();
    EXPECT_EQ(lab.err().find("lab-preset.txt:"), std::string::npos) << lab.err();
}

INSTANTIATE_TEST_SUITE_P(LabPanel, TypedNumber, ::testing::ValuesIn(kTyped),
                         [](const ::testing::TestParamInfo<Typed>& param) { return param.param.name; });

// ---- your own uniforms (user_uniforms.h) ----

// The cube's pixels within 3/255 of `colour`.
int cube_pixels_like(const Image& image, Rgb colour) { return count_like(image, cube_track(), colour); }

// A uniform of the learner's own gets a control; its value reaches the pixels, is kept
// across a reload by its name and type, and goes into a preset and back.
TEST_F(LabPanel, YourUniformGetsAControlWhoseValueReachesThePixels)
{
    const std::string shipped = read_file(lab.file("lighting.frag"));
    std::string tinted = cube_in(shipped, "tint");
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

    click_at(lab, kYourUniformsTab);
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
    click_at(lab, kPresetsTab);
    click_at(lab, kSave);
    const std::string preset = read_file(lab.file("run/lab-preset.txt"));
    EXPECT_NE(preset.find("\nuniform tint vec3 1 0 0\n"), std::string::npos) << preset;
    click_at(lab, kReset);
    const Image reset = picture_when(lab, all(kWhite));
    EXPECT_GT(cube_pixels_like(reset, kWhite), 300) << save_failure(reset, "lab_panel_tint_reset");
    click_at(lab, kLoad);
    const Image loaded = picture_when(lab, all(kRed));
    EXPECT_GT(cube_pixels_like(loaded, kRed), 300) << save_failure(loaded, "lab_panel_tint_loaded");
}

// ---- the Scene tab's debug view and light gizmos (debug_views.cpp) ----

TEST_F(LabPanel, TheSceneTabChoosesTheViewAndSwitchesTheGizmos)
{
    const Spot kSceneTab = in_panel(135, 54), kViewCombo = in_panel(81, 195), kGizmoSwitch = in_panel(18, 218);
    const Spot kNormalsItem = in_panel(71, 237);  // the combo's second item, once it is open
    const vec3 kOpenSlab(-3.0f, 0.0f, 2.0f), kWhiteLight(0.0f, 5.0f, 0.0f);
    click_at(lab, kSceneTab);
    click_at(lab, kViewCombo);
    click_at(lab, kNormalsItem);
    ASSERT_TRUE(wait_for_text(lab, 1, "View: normals as colours")) << lab.out();
    const Spot slab = on_screen(kOpenSlab), light = on_screen(kWhiteLight);
    const auto up = [slab](const Image& i) { return near(pixel(i, slab.x, slab.y), {128, 255, 128}); };
    const Image normals = picture_when(lab, up);
    EXPECT_TRUE(pixel_is(normals, slab.x, slab.y, {128, 255, 128}, "lab_panel_normals"));
    EXPECT_FALSE(near(pixel(normals, light.x, light.y), {255, 255, 255}));

    click_at(lab, kGizmoSwitch);
    ASSERT_TRUE(wait_for_text(lab, 1, "Light gizmos on")) << lab.out();
    const auto marked = [light](const Image& i) { return near(pixel(i, light.x, light.y), {255, 255, 255}); };
    EXPECT_TRUE(pixel_is(picture_when(lab, marked), light.x, light.y, {255, 255, 255}, "lab_panel_gizmos"));
}

}  // namespace
