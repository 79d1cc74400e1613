// The lab's debug views, light gizmos and F12 pictures, in a lab started in a copy of
// the data files (F12 writes into that copy's run/ directory), its animations stopped
// so that pictures a moment apart are alike (the panel beside the scene): the normals
// view shows the slab's top as +Y, the diffuse and specular views add up to the
// shaded picture, the A/B split is the learner's picture on the left and the shipped
// one on the right, the gizmos sit where the lights are and stay while the shaders
// are broken, and F12 saves the scene alone under the next free number, or where
// there is no room for it says so and leaves no file.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "images.h"
#include "lab_layout.h"
#include "lab_process.h"
#include "lab_window.h"
#include "lights.h"
#include "pixel_checks.h"
#include "png_file.h"
#include "records.h"
#include "scene.h"
#include "scene_probes.h"
#include "temp_files.h"
#include "x_window.h"

namespace {

// The views in the order F6 steps through them, as the lab names them on the console.
enum View { Shaded, Normals, NDotL, Diffuse, Specular, SpotFactor, Split, kViews };
const char* const view_names[kViews] = {"your shaders",  "normals as colours", "N.L",      "diffuse only",
                                        "specular only", "spot factor",        "A/B split"};

// A point on the slab's top in front of the objects, lit by the white light alone.
const vec3 kOpenSlab[] = {{-3.0f, 0.0f, 2.0f}, {3.0f, 0.0f, 2.0f}, {-3.5f, 0.0f, -2.5f}, {3.5f, 0.0f, 3.0f}};

class LabViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(lab.window.empty()) << lab.err();
        const Image first = screenshot(lab.window);
        press_keys(lab.window, "v b n");
        changed_from(first);
    }
    void TearDown() override
    {
        if (!lab.window.empty()) {
            EXPECT_EQ(quit(lab), 0) << lab.err();
        }
    }

    // F6 until `view` shows, each step seen on the console and on screen (a view's
    // first frame builds its program, which takes a while in a sanitizer build); its
    // picture.
    Image show(View view)
    {
        Image picture = still(lab.window);
        while (current != view) {
            press_keys(lab.window, "F6");
            current = static_cast<View>((current + 1) % kViews);
            EXPECT_TRUE(wait_for_text(lab, 1, std::string("View: ") + view_names[current], 10, ++seen[current]))
                << lab.out();
            picture = changed_from(picture);
        }
        return picture;
    }

    // F7, seen on the console; the picture.
    Image switch_gizmos()
    {
        const Image before = screenshot(lab.window);
        gizmos = !gizmos;
        press_keys(lab.window, "F7");
        EXPECT_TRUE(
            wait_for_text(lab, 1, gizmos ? "Light gizmos on" : "Light gizmos off", 10, ++gizmo_switches[gizmos]))
            << lab.out();
        return changed_from(before);
    }

    // The picture once the frames owed to a change have come, however slow the build:
    // once it differs from `before` (or after 10 s, where the change draws the same
    // picture), and then stands still.
    Image changed_from(const Image& before)
    {
        picture_when(lab, [&before](const Image& image) { return image.rgb != before.rgb; });
        return still(lab.window);
    }

    LabRun lab = start_lab();
    View current = Shaded;
    int seen[kViews] = {};
    bool gizmos = false;
    int gizmo_switches[2] = {};
};

int largest_difference(Rgb a, Rgb b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

bool differs(const Image& a, const Image& b, int x, int y)
{
    return largest_difference(pixel(a, x, y), pixel(b, x, y)) > 3;
}

// ---- debug views ----

TEST_F(LabViews, NormalsViewShowsTheSlabTopInTheColourOfUp)
{
    const Image normals = show(Normals);
    for (const vec3& point : kOpenSlab) {
        const Spot s = on_screen(point);
        EXPECT_TRUE(pixel_is(normals, s.x, s.y, {128, 255, 128}, "lab_views_normals"));  // (0, 1, 0) * 0.5 + 0.5
    }
}

// The slab's wood, where the lighting of the shaded picture is ambient + diffuse +
// specular with nothing clamped: the ambient (every light that is on, La * Ma, one
// colour for all of the wood) plus the diffuse view plus the specular view is the
// shaded picture, within 3/255 and the rounding of three pictures to 8 bits.
TEST_F(LabViews, DiffuseAndSpecularAddUpToTheShadedPicture)
{
    const Image shaded = show(Shaded), up = show(Normals), diffuse = show(Diffuse), specular = show(Specular);
    vec3 ambient(0.0f);
    const std::vector<LightProperties> lights = scene_lights();
    for (const LightProperties& light : lights)
        ambient += vec3(light.ambient) * vec3(scene_materials()[Wood].ambient);
    const Rgb ambient_rgb = {int(std::lround(ambient.r * 255)), int(std::lround(ambient.g * 255)),
                             int(std::lround(ambient.b * 255))};

    // Wood facing up, away from the cube and the sphere (whose tops face up too) and
    // from the see-through octahedron (blended, so no longer +Y in the normals view).
    const vec3 objects[] = {cube_pos, sphere_pos, pyr_pos};
    int compared = 0, wrong = 0;
    for (float x = -7.5f; x <= 7.5f; x += 0.25f)
        for (float z = -3.75f; z <= 3.75f; z += 0.25f) {
            bool near_object = false;
            for (const vec3& object : objects)
                near_object = near_object || std::hypot(x - object.x, z - object.z) < 2.5f;
            const Spot s = on_screen({x, 0.0f, z});
            if (near_object || !near(pixel(up, s.x, s.y), {128, 255, 128}))
                continue;
            const Rgb full = pixel(shaded, s.x, s.y), d = pixel(diffuse, s.x, s.y), sp = pixel(specular, s.x, s.y);
            const Rgb sum = {ambient_rgb.r + d.r + sp.r, ambient_rgb.g + d.g + sp.g, ambient_rgb.b + d.b + sp.b};
            if (std::max({full.r, full.g, full.b, sum.r, sum.g, sum.b}) >= 250)
                continue;  // clamped, or nearly
            ++compared;
            if (largest_difference(full, sum) > 4) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "at (" << x << ", 0, " << z << "): shaded " << describe(full) << ", ambient "
                                  << describe(ambient_rgb) << " + diffuse " << describe(d) << " + specular "
                                  << describe(sp);
            }
        }
    EXPECT_GT(compared, 300) << "too few unclamped wood pixels to compare";
    EXPECT_EQ(wrong, 0) << "of " << compared << ": " << save_failure(shaded, "lab_views_sum_shaded") << ", "
                        << save_failure(diffuse, "lab_views_sum_diffuse") << ", "
                        << save_failure(specular, "lab_views_sum_specular");
    // The two terms are both there: the white light's highlight lies on the slab.
    EXPECT_FALSE(same_in(diffuse, specular, kWholeWindow));
}

struct SplitCase {
    const char* name;
    const char* from;  // the text of the shipped lighting.frag that the learner's changes
    const char* to;
};

class LabSplit : public LabViews, public ::testing::WithParamInterface<SplitCase> {};

// The learner's picture on the left of the middle column, the shipped one from it on:
// a learner's shader that brightens everything shows on the left alone, and the
// shipped shader in the files makes the split show nothing.
TEST_P(LabSplit, IsTheLearnersPictureLeftAndTheShippedRight)
{
    const Image shipped = show(Shaded);
    const std::string frag = read_file(lab.file("lighting.frag"));
    if (*GetParam().from) {
        ASSERT_NE(frag.find(GetParam().from), std::string::npos);
        std::string changed = frag;
        changed.replace(changed.find(GetParam().from), std::string(GetParam().from).size(), GetParam().to);
        save_file(lab.file("lighting.frag"), changed, SaveWay::InPlace);
        ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded", 10)) << lab.out() << lab.err();
    }
    const Image learners = show(Shaded);
    const Image split = show(Split);

    const Region left = {0, 0, kWindowWidth / 2 - 1, kWindowHeight - 1};
    const Region right = {kWindowWidth / 2, 0, kWindowWidth - 1, kWindowHeight - 1};
    EXPECT_TRUE(same_in(split, learners, left))
        << save_failure(split, std::string("lab_views_split_") + GetParam().name);
    EXPECT_TRUE(same_in(split, shipped, right))
        << save_failure(split, std::string("lab_views_split_") + GetParam().name);
    int changed_on_the_right = 0;
    for (int y = right.y0; y <= right.y1; ++y)
        for (int x = right.x0; x <= right.x1; ++x)
            changed_on_the_right += differs(learners, shipped, x, y);
    if (*GetParam().from)
        EXPECT_GT(changed_on_the_right, 10000) << "the learner's shader should change the picture";
    else
        EXPECT_TRUE(same_in(split, learners, kWholeWindow));
}

INSTANTIATE_TEST_SUITE_P(Lab, LabSplit,
                         ::testing::Values(SplitCase{"same", "", ""},
                                           SplitCase{"brighter", "vec4(min(colour, vec3(1.0))",
                                                     "vec4(min(colour + vec3(0.25), vec3(1.0))"}),
                         [](const ::testing::TestParamInfo<SplitCase>& row) { return std::string(row.param.name); });

// ---- gizmos ----

// The marker's pixels (changed by the gizmos and white, the white light's colour)
// around the light's image: their box is centred on it.
::testing::AssertionResult marker_at(const Image& without, const Image& with, vec3 light, const std::string& name)
{
    const Spot s = on_screen(light);
    int x0 = s.x + 99, x1 = s.x - 99, y0 = s.y + 99, y1 = s.y - 99;
    for (int y = s.y - 12; y <= s.y + 12; ++y)
        for (int x = s.x - 12; x <= s.x + 12; ++x)
            if (differs(without, with, x, y) && near(pixel(with, x, y), {255, 255, 255})) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;
    if (width >= 8 && width <= 11 && height >= 8 && height <= 11 && std::abs(x0 + x1 - 2 * s.x) <= 2 &&
        std::abs(y0 + y1 - 2 * s.y) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the light shows at (" << s.x << ", " << s.y << "); the marker's box is ("
                                         << x0 << ", " << y0 << ") to (" << x1 << ", " << y1
                                         << "): " << save_failure(with, name);
}

// A changed pixel within `reach` pixels of the world point's image.
bool changed_near(const Image& without, const Image& with, vec3 world, int reach)
{
    const Spot s = on_screen(world);
    for (int y = s.y - reach; y <= s.y + reach; ++y)
        for (int x = s.x - reach; x <= s.x + reach; ++x)
            if (differs(without, with, x, y))
                return true;
    return false;
}

TEST_F(LabViews, GizmosShowThePointLightAndTheSpotConesAtTheirCutOff)
{
    const Image without = show(Shaded), with = switch_gizmos();
    const std::vector<LightProperties> lights = scene_lights();
    EXPECT_TRUE(marker_at(without, with, vec3(lights[0].position), "lab_views_marker"));

    // Each spot light pointing straight down: its cone meets the floor on the circle of
    // radius tan(cut-off) * height about the point below it. Between the four lines
    // from the apex (along x and z), the ring is on that circle, and neither a fifth
    // inside nor a fifth outside it.
    int spots = 0;
    for (const LightProperties& light : lights) {
        if (light.type != SpotLight || vec3(light.direction) != vec3(0.0f, -1.0f, 0.0f))
            continue;
        ++spots;
        const float radius = std::tan(glm::radians(light.spotCutoff)) * light.position.y;
        for (float around : {45.0f, 135.0f, 225.0f, 315.0f}) {
            const vec3 way(std::cos(glm::radians(around)), 0.0f, std::sin(glm::radians(around)));
            const vec3 below(light.position.x, 0.0f, light.position.z);
            EXPECT_TRUE(changed_near(without, with, below + radius * way, 2))
                << "no ring at " << around << " degrees about the light at x = " << light.position.x << ": "
                << save_failure(with, "lab_views_cone");
            for (float off : {0.8f, 1.2f})
                EXPECT_FALSE(changed_near(without, with, below + off * radius * way, 1))
                    << "a ring at " << off << " of the radius, " << around
                    << " degrees about the light at x = " << light.position.x << ": "
                    << save_failure(with, "lab_views_cone");
        }
    }
    EXPECT_EQ(spots, 3);

    // Off again: the scene alone.
    EXPECT_TRUE(same_in(switch_gizmos(), without, kWholeWindow));
}

TEST_F(LabViews, GizmosStayWhileTheShadersAreBroken)
{
    const Image healthy = still(lab.window);
    save_file(lab.file("lighting.frag"), "#version 410 core\nvoid main() { oops }\n", SaveWay::InPlace);
    ASSERT_TRUE(wait_for_text(lab, 2, "lighting.frag", 10)) << lab.err();
    const Image broken = changed_from(healthy);  // the banner
    const Image with = switch_gizmos();
    EXPECT_TRUE(marker_at(broken, with, vec3(scene_lights()[0].position), "lab_views_marker_broken"));
    // A view drawn with the lab's own shaders shows too.
    const Image normals = show(Normals);
    const Spot s = on_screen(kOpenSlab[0]);
    EXPECT_TRUE(pixel_is(normals, s.x, s.y, {128, 255, 128}, "lab_views_normals_broken"));
}

// ---- F12 ----

struct F12Case {
    const char* name;
    bool panel_shown;
};

class LabF12 : public LabViews, public ::testing::WithParamInterface<F12Case> {};

// F12's picture is the scene's area alone, as large as the layout makes it (the
// viewer's 640 x 480 beside the panel, the whole window with the panel hidden), saved
// under the first free number and never over a file.
TEST_P(LabF12, SavesTheSceneAloneUnderTheNextFreeNumber)
{
    const std::string taken = lab.file("run/lab-1.png");
    write_file(lab.file("run"), "lab-1.png", "not a picture");
    Image window = still(lab.window);
    if (!GetParam().panel_shown) {
        press_keys(lab.window, "Tab");
        window = changed_from(window);
    }
    const LabLayout layout = lab_layout_at(kLabWindowWidth, kLabWindowHeight, GetParam().panel_shown);
    press_keys(lab.window, "F12");
    ASSERT_TRUE(wait_for_text(lab, 1, "Saved the scene to ", 10)) << lab.out() << lab.err();
    EXPECT_NE(lab.out().find("/run/lab-2.png\n"), std::string::npos) << lab.out();
    EXPECT_EQ(read_file(taken), "not a picture");

    const Image saved = read_png(lab.file("run/lab-2.png"));
    ASSERT_EQ(saved.width, layout.scene_width);
    ASSERT_EQ(saved.height, layout.scene_height);
    ASSERT_EQ(window.width, kLabWindowWidth);
    EXPECT_TRUE(same_in(saved, window, {0, 0, saved.width - 1, saved.height - 1}))
        << save_failure(saved, std::string("lab_views_f12_") + GetParam().name) << ", "
        << save_failure(window, std::string("lab_views_f12_window_") + GetParam().name);

    press_keys(lab.window, "F12");
    EXPECT_TRUE(wait_for_text(lab, 1, "/run/lab-3.png\n", 10)) << lab.out();
}

INSTANTIATE_TEST_SUITE_P(Lab, LabF12, ::testing::Values(F12Case{"panel_shown", true}, F12Case{"panel_hidden", false}),
                         [](const ::testing::TestParamInfo<F12Case>& row) { return std::string(row.param.name); });

// F12 where there is no room for the picture: a tmpfs of 16 KiB over run/ seen by the
// lab alone (a mount namespace of its own, which takes root), or a file-size limit of
// 16 KiB (dash counts ulimit -f in blocks of 512 bytes, bash in KiB: 16 or 32 KiB, both
// far below the picture's size).
struct NoRoomCase {
    const char* name;
    const char* shell;  // run with the lab as $0, in run/
    const char* reason;
};

class F12WithoutRoom : public ::testing::TestWithParam<NoRoomCase> {};

// The folder's names, from within the lab's own mount namespace.
std::string names_in(pid_t pid, const std::string& dir)
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/root" + dir))
        names += entry.path().filename().string() + " ";
    return names;
}

// The lab says it could not save the picture, in one line naming the step and the
// reason, leaves no file behind, and goes on.
TEST_P(F12WithoutRoom, SaysItCouldNotAndLeavesNoFile)
{
    LabRun lab = start_lab(nullptr, {}, {"/bin/sh", "-c", GetParam().shell});
    if (lab.window.empty() && lab.err().find("unshare") != std::string::npos)
        GTEST_SKIP() << "no mount namespace here: " << lab.err();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    press_keys(lab.window, "F12");
    const std::string picture = lab.file("run/lab-1.png");
    const std::string line = "The picture could not be saved: " + picture +
                             ": cannot be written: " + GetParam().reason + " (while writing it; " + picture +
                             " is as it was)\n";
    ASSERT_TRUE(wait_for_text(lab, 2, line, 10)) << lab.out() << lab.err();
    EXPECT_EQ(lab.out().find("Saved the scene"), std::string::npos) << lab.out();
    EXPECT_EQ(names_in(lab.process.pid, lab.file("run")), "");
    EXPECT_EQ(occurrences(lab.err(), "\n"), 1) << lab.err();
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

INSTANTIATE_TEST_SUITE_P(
    LabViews, F12WithoutRoom,
    ::testing::Values(
        NoRoomCase{"full_disk",
                   "exec unshare -m /bin/sh -c 'mount -t tmpfs -o size=16k spotscene-test \"$PWD\" && cd \"$PWD\" && "
                   "exec \"$0\"' \"$0\"",
                   "No space left on device"},
        NoRoomCase{"ulimit_f", "ulimit -f 32 && exec \"$0\"", "File too large"}),
    [](const ::testing::TestParamInfo<NoRoomCase>& row) { return std::string(row.param.name); });

}  // namespace
