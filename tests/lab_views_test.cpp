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

#include "camera.h"
#include "child_process.h"
#include "cube_flat.h"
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
enum View { Shaded, Normals, NDotL, Diffuse, Specular, SpotFactor, Split, NotFinite, kViews };
const char* const view_names[kViews] = {"your shaders",  "normals as colours", "N.L",       "diffuse only",
                                        "specular only", "spot factor",        "A/B split", "NaN and infinities"};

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

// ---- the pixels that are not finite ----

// The pixels of the whole window within 3/255 of `colour`, as a mask.
std::vector<bool> pixels_like(const Image& image, Rgb colour)
{
    std::vector<bool> mask;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            mask.push_back(near(pixel(image, x, y), colour));
    return mask;
}

int count_of(const std::vector<bool>& mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), true)); }

const Rgb kMagenta = {255, 0, 255}, kCyan = {0, 255, 255};

// The cube drawn flat magenta shows where the cube is; a shader that divides by zero on
// the cube alone then makes exactly those pixels NaN (0 / 0) or infinite (1 / 0), and
// the view marks exactly them. With nothing that is not finite, nothing is marked.
TEST_F(LabViews, NotFiniteViewMarksExactlyThePixelsThatAreNot)
{
    const std::string shipped = read_file(lab.file("lighting.frag"));
    save_file(lab.file("lighting.frag"), cube_in(shipped, "1.0, 0.0, 1.0"), SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded", 10)) << lab.out() << lab.err();
    picture_when(lab, [](const Image& i) { return count_of(pixels_like(i, kMagenta)) > 300; });
    const std::vector<bool> cube = pixels_like(still(lab.window), kMagenta);
    ASSERT_GT(count_of(cube), 300);
    const Image finite = show(NotFinite);
    EXPECT_EQ(count_of(pixels_like(finite, kMagenta)), 0) << save_failure(finite, "lab_views_finite");
    EXPECT_EQ(count_of(pixels_like(finite, kCyan)), 0) << save_failure(finite, "lab_views_finite");

    // NumLights is 4 and the cube's Material 1: nothing the compiler can fold away.
    const struct {
        const char* name;
        const char* rgb;
        Rgb marked, other;
    } cases[] = {{"nan", "vec3(float(NumLights - 4) / float(Material - 1))", kMagenta, kCyan},
                 {"infinite", "vec3(1.0) / float(Material - 1)", kCyan, kMagenta}};
    int reloads = 1;
    for (const auto& c : cases) {
        const Image before = still(lab.window);
        save_file(lab.file("lighting.frag"), cube_in(shipped, c.rgb), SaveWay::RenameOver);
        ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded", 10, ++reloads)) << lab.out() << lab.err();
        const Image marked = changed_from(before);
        const std::vector<bool> marks = pixels_like(marked, c.marked);
        EXPECT_EQ(count_of(marks), count_of(cube)) << c.name << ": " << save_failure(marked, "lab_views_not_finite");
        EXPECT_TRUE(marks == cube) << c.name << ": " << save_failure(marked, "lab_views_not_finite");
        EXPECT_EQ(count_of(pixels_like(marked, c.other)), 0) << c.name;
    }
}

// ---- the pixel probe ----

// The numbers after `key` in `line` (as many as `count`), or NaN for those not there.
std::vector<float> after(const std::string& line, const std::string& key, int count)
{
    std::vector<float> numbers;
    const size_t at = line.find(key);
    const char* p = at == std::string::npos ? nullptr : line.c_str() + at + key.size();
    for (int k = 0; k < count; ++k) {
        char* end = nullptr;
        const float v = p ? std::strtof(p, &end) : NAN;
        numbers.push_back(p && end != p ? v : NAN);
        p = p && end != p ? end : nullptr;
    }
    return numbers;
}

vec3 vec3_after(const std::string& line, const std::string& key)
{
    const std::vector<float> v = after(line, key, 3);
    return vec3(v[0], v[1], v[2]);
}

// The line of `text` that starts with `start`, or "".
std::string line_starting(const std::string& text, const std::string& start)
{
    size_t at = text.rfind("\n" + start);
    if (at == std::string::npos)
        return "";
    ++at;
    return text.substr(at, text.find('\n', at) - at);
}

::testing::AssertionResult near3(vec3 got, vec3 want, float within, const std::string& what)
{
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), vec3(within))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": (" << got.x << ", " << got.y << ", " << got.z << "), not ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// A Shift+click on the slab's top, in the white light's pool and outside every spot
// light's cone: the probe's figures are the geometry's, N = +Y and L towards each
// light from the surface, lit as lighting.frag lights it, and where nothing is clamped
// the terms of the lights that are on add up to the colour the program drew.
TEST_F(LabViews, ProbeAtTheSlabUnderThePointLightGivesTheGeometrysFigures)
{
    const Spot s = on_screen(kOpenSlab[0]);
    shell("xdotool mousemove --window " + lab.window + " " + std::to_string(s.x) + " " + std::to_string(s.y) +
          " sleep 0.2 keydown shift click 1 keyup shift");
    const std::string head = "Probe at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + "): the slab, Wood, at ";
    ASSERT_TRUE(wait_for_text(lab, 1, head)) << lab.out();
    ASSERT_TRUE(wait_for_text(lab, 1, "your program wrote ")) << lab.out();
    const std::string out = lab.out();

    const std::string surface = line_starting(out, head);
    const vec3 position = vec3_after(surface, ", at "), N = vec3_after(surface, "normal ");
    const float pixel = 20.0f / kWindowHeight;  // the view's shorter side spans 20 units
    EXPECT_TRUE(near3(position, kOpenSlab[0], 2.0f * pixel, "position")) << surface;
    EXPECT_NEAR(position.y, 0.0f, 1e-5f) << "the slab's top";
    EXPECT_TRUE(near3(N, vec3(0.0f, 1.0f, 0.0f), 1e-6f, "normal")) << surface;

    const std::vector<LightProperties> lights = scene_lights();
    const MaterialProperties wood = scene_materials()[Wood];
    const vec3 V = glm::normalize(compute_eye());
    vec3 sum(0.0f);
    for (int i = 0; i < 4; ++i) {
        const std::string line = line_starting(out, "  light " + std::to_string(i) + " ");
        ASSERT_FALSE(line.empty()) << out;
        EXPECT_NE(line.find(", on: "), std::string::npos) << line;
        const vec3 L = glm::normalize(vec3(lights[i].position) - position);
        const vec3 R = glm::reflect(-L, N);
        EXPECT_NEAR(after(line, "N.L ", 1)[0], L.y, 1e-5f) << line;
        EXPECT_NEAR(after(line, "R.V ", 1)[0], glm::dot(R, V), 1e-5f) << line;
        EXPECT_EQ(after(line, "spot ", 1)[0], i == 0 ? 1.0f : 0.0f) << "outside every cone: " << line;
        const float spot = i == 0 ? 1.0f : 0.0f;
        const vec3 ambient = vec3(lights[i].ambient) * vec3(wood.ambient);
        const vec3 diffuse = spot * std::max(L.y, 0.0f) * vec3(lights[i].diffuse) * vec3(wood.diffuse);
        const vec3 specular = spot * std::pow(std::max(glm::dot(R, V), 0.0f), wood.shininess) *
                              vec3(lights[i].specular) * vec3(wood.specular);
        EXPECT_TRUE(near3(vec3_after(line, "ambient "), ambient, 1e-5f, "ambient")) << line;
        EXPECT_TRUE(near3(vec3_after(line, "diffuse "), diffuse, 1e-5f, "diffuse")) << line;
        EXPECT_TRUE(near3(vec3_after(line, "specular "), specular, 1e-5f, "specular")) << line;
        sum += ambient + diffuse + specular;
    }
    const std::string totals = line_starting(out, "  the lights that are on add up to ");
    ASSERT_LT(std::max({sum.r, sum.g, sum.b}), 1.0f) << "nothing is clamped here";
    EXPECT_TRUE(near3(vec3_after(totals, "add up to "), sum, 1e-5f, "the sum")) << totals;
    EXPECT_TRUE(near3(vec3_after(totals, "your program wrote "), sum, 1e-5f, "the colour drawn")) << totals;
    EXPECT_EQ(after(totals, " alpha ", 1)[0], 1.0f) << totals;
}

// The background, and the see-through octahedron in front of the slab: the probe
// names what shows at the pixel, the front surface.
TEST_F(LabViews, ProbeNamesWhatShowsAtThePixel)
{
    const struct {
        vec3 point;
        const char* says;
    } cases[] = {// The see-through octahedron first: named, not what shows through it.
                 {vec3(6.0f, 1.0f, -0.5f), "the octahedron, White acrylic"},
                 {vec3(0.0f, 1.0f, -0.5f), "the sphere, White plastic"},
                 {vec3(-6.0f, 0.5f, 0.0f), "the cube, Red plastic"},
                 {vec3(0.0f, 0.01f, 6.0f), "the half-disc, Wood"}};
    for (const auto& c : cases) {
        const Spot s = on_screen(c.point);
        shell("xdotool mousemove --window " + lab.window + " " + std::to_string(s.x) + " " + std::to_string(s.y) +
              " sleep 0.2 keydown shift click 1 keyup shift");
        EXPECT_TRUE(
            wait_for_text(lab, 1, "Probe at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + "): " + c.says))
            << lab.out();
    }
    shell("xdotool mousemove --window " + lab.window + " 5 5 sleep 0.2 keydown shift click 1 keyup shift");
    EXPECT_TRUE(wait_for_text(lab, 1, "Probe at (5, 5): the background: no object shows there")) << lab.out();
}

// P held follows the mouse; let go, the last pixel's figures are printed.
TEST_F(LabViews, ProbeFollowsTheMouseWhilePIsHeld)
{
    const Spot cube = on_screen(vec3(-6.0f, 0.5f, 0.0f)), sphere = on_screen(vec3(0.0f, 1.0f, -0.5f));
    shell("xdotool windowfocus --sync " + lab.window + " mousemove --window " + lab.window + " " +
          std::to_string(cube.x) + " " + std::to_string(cube.y) + " keydown p sleep 0.5 mousemove --window " +
          lab.window + " " + std::to_string(sphere.x) + " " + std::to_string(sphere.y) + " sleep 0.5 keyup p");
    EXPECT_TRUE(wait_for_text(
        lab, 1,
        "Probe at (" + std::to_string(sphere.x) + ", " + std::to_string(sphere.y) + "): the sphere, White plastic"))
        << lab.out();
    EXPECT_EQ(occurrences(lab.out(), "Probe at ("), 1) << "printed while held: " << lab.out();
}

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
