// The real viewer, started from its build directory and driven through the X server:
// what it prints, where the scene shows, what the keys do, and the GL calls of a frame.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "camera.h"
#include "child_process.h"
#include "drawing.h"
#include "gl_context.h"
#include "images.h"
#include "lights.h"
#include "pixel_checks.h"
#include "scene.h"
#include "scene_checks.h"
#include "scene_probes.h"
#include "temp_files.h"
#include "viewer_run.h"
#include "x_window.h"

namespace {

// Points of the scene that no object hides from the start camera.
const vec3 kSlabLeft(-3.0f, 0.0f, 2.0f);     // on the slab, lit by the white light alone
const vec3 kRoundedFront(0.0f, 0.0f, 7.0f);  // on the half-disc
const vec3 kOctahedron(6.0f, 1.0f, -0.5f);   // the octahedron's centre

// One call of an apitrace dump: its name and its argument text.
struct Call {
    std::string name, args;
};

// The calls between the second and the third buffer swap of a trace: one whole frame.
std::vector<Call> second_frame(const std::string& dump)
{
    std::vector<Call> frame;
    int swaps = 0;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        const size_t paren = line.find('(');
        if (space == std::string::npos || paren == std::string::npos || paren < space)
            continue;
        const Call call = {line.substr(space + 1, paren - space - 1), line.substr(paren)};
        if (call.name == "glXSwapBuffers") {
            if (++swaps == 3)
                break;
            continue;
        }
        if (swaps == 2)
            frame.push_back(call);
    }
    return frame;
}

// The calls of one draw, in order.
const std::vector<std::string> kPerDraw = {"glUseProgram",
                                           "glUniformMatrix4fv",
                                           "glUniformMatrix4fv",
                                           "glUniformBlockBinding",
                                           "glBindBufferRange",
                                           "glUniformBlockBinding",
                                           "glBindBufferRange",
                                           "glUniform3fv",
                                           "glUniform1i",
                                           "glUniform1iv",
                                           "glUniformMatrix4fv",
                                           "glUniformMatrix4fv",
                                           "glUniform1i",
                                           "glBindVertexArray",
                                           "glBindBuffer",
                                           "glVertexAttribPointer",
                                           "glEnableVertexAttribArray",
                                           "glBindBuffer",
                                           "glVertexAttribPointer",
                                           "glEnableVertexAttribArray",
                                           "glDrawArrays"};
constexpr int kDraws = 6;
constexpr int kSeeThroughDraw = 5;  // the octahedron, between the depth mask calls

// Where in a frame draw `draw` makes its `nth` call (from 0) of `name`: after the
// clear, the draws before it and, for the see-through draw, the depth mask call.
size_t call_index(int draw, const std::string& name, int nth = 0)
{
    size_t in_draw = 0;
    for (int seen = -1; in_draw < kPerDraw.size(); ++in_draw)
        if (kPerDraw[in_draw] == name && ++seen == nth)
            break;
    return 1 + static_cast<size_t>(draw) * kPerDraw.size() + (draw >= kSeeThroughDraw ? 1 : 0) + in_draw;
}

TEST(Viewer, StartsPrintsItsContextAndEndsOnEscape)
{
    Running r = start_viewer();
    ASSERT_FALSE(r.window.empty()) << "no Sparkveil window";
    sleep_seconds(0.5);
    EXPECT_EQ(quit(r), 0);

    const std::string out = read_file(r.process.out_path);
    const size_t renderer = out.find("Renderer: ");
    const size_t version = out.find("\nOpenGL version supported ");
    const size_t created = out.find("\nOpenGL window successfully created\n");
    EXPECT_EQ(renderer, 0u) << out;
    EXPECT_NE(version, std::string::npos) << out;
    EXPECT_NE(created, std::string::npos) << out;
    EXPECT_LT(version, created);
    EXPECT_EQ(out.find('\n'), version) << "the version line follows the renderer line";
    EXPECT_EQ(out.find('\n', version + 1), created) << "the window line follows the version line";
    EXPECT_EQ(read_file(r.process.err_path), "");
}

// The process's window's pid, as the window system holds it (_NET_WM_PID).
pid_t window_pid(const std::string& window)
{
    const std::string said = shell("xprop -id " + window + " _NET_WM_PID 2>/dev/null");
    const size_t equals = said.find(" = ");
    return equals == std::string::npos ? -1 : static_cast<pid_t>(std::atol(said.c_str() + equals + 3));
}

// Two viewers at once (the lab's latency benchmark runs two labs): each process's
// window is its own, though both have the same title.
TEST(Viewer, TwoAtOnceEachFindsItsOwnWindow)
{
    Running first = start_viewer();
    Running second = start_viewer();
    ASSERT_FALSE(first.window.empty() || second.window.empty()) << "no Sparkveil window";
    EXPECT_NE(first.window, second.window);
    for (const Running* viewer : {&first, &second}) {
        const std::string found = find_window(viewer->process.pid, 5);
        EXPECT_EQ(found, viewer->window);
        EXPECT_EQ(window_pid(found), viewer->process.pid) << "window " << found;
    }
    EXPECT_EQ(quit(first), 0);
    EXPECT_EQ(quit(second), 0);
}

TEST(Viewer, WithoutADisplayReportsBothFailuresAndExitsWithOne)
{
    const Started s = start({VIEWER}, viewer_dir(), false);
    EXPECT_EQ(wait_for_exit(s.pid, 20), 1);
    EXPECT_EQ(read_file(s.err_path), "ERROR: could not start GLFW3\nERROR: could not open window with GLFW3\n");
    EXPECT_EQ(read_file(s.out_path), "");
}

TEST(Viewer, WithoutGlxReportsNoWindowAndExitsWithOne)
{
    const Started s = start({XVFB_RUN, "-noglx", VIEWER}, viewer_dir());
    EXPECT_EQ(wait_for_exit(s.pid, 30), 1);
    EXPECT_EQ(read_file(s.err_path), "ERROR: could not open window with GLFW3\n");
    EXPECT_EQ(read_file(s.out_path), "");
}

TEST(Viewer, ShowsTheSceneWhereTheMatricesPutIt)
{
    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    const Image image = screenshot(r.window);
    ASSERT_EQ(image.width, kWindowWidth);
    ASSERT_EQ(image.height, kWindowHeight);
    EXPECT_TRUE(background(pixel(image, 5, 5))) << describe(pixel(image, 5, 5));
    EXPECT_TRUE(background(pixel(image, 634, 474))) << describe(pixel(image, 634, 474));
    EXPECT_TRUE(shows(image, kSlabLeft, wood, "wood_slab"));
    EXPECT_TRUE(shows(image, kRoundedFront, wood, "wood_rounded_front"));
    EXPECT_TRUE(shows(image, kOctahedron, see_through, "octahedron"));

    EXPECT_TRUE(cube_on_its_track(image));

    // The sphere's vertical track, y in [0, 3.6] every 0.05: one run as tall as the sphere.
    const auto sphere = run_along(image, vec3(0, 0, -0.5f), vec3(0, 3.6f, -0.5f), 73, white);
    ASSERT_GE(sphere.first, 0) << "no sphere on its track";
    // Two units on screen are 2 / sin(elevation) units of world y.
    EXPECT_NEAR(sphere.second - sphere.first, 2.0 / std::sin(glm::radians(start_camera.elevation)) / 0.05, 4);
    if (HasFailure())
        ADD_FAILURE() << "picture saved as " << save_failure(image, "viewer_scene");
    EXPECT_EQ(quit(r), 0);
}

// The camera is orthographic: every fragment is seen along one direction, and the
// white light's mirror reflection in the wooden top is where that direction, not the
// vector to the eye point two units from the origin, meets the light's mirror image.
TEST(Viewer, PointLightHighlightLiesWhereTheViewDirectionReflectsTheLight)
{
    test_window();  // build_lights uploads its buffer
    build_lights();
    ASSERT_EQ(Lights[0].type, 2) << "light 0 is the white point light";
    const vec3 light = vec3(Lights[0].position);
    const float top = slab_position.y + slab_size.y / 2.0f;  // the unit cube spans -0.5 to 0.5
    azimuth = start_camera.azimuth;
    elevation = start_camera.elevation;
    const vec3 eye_point = compute_eye();
    // The view matrix's third row: the unit vector from the scene towards the viewer.
    const mat4 view = glm::lookAt(eye_point, center, up);
    const vec4 view_direction(view[0][2], view[1][2], view[2][2], 0.0f);
    const Spot highlight = on_screen(reflection_of_light(light, top, view_direction));
    const Spot wrong = on_screen(reflection_of_light(light, top, vec4(eye_point, 1.0f)));

    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    const Image image = screenshot(r.window);
    EXPECT_EQ(quit(r), 0);

    // Over the wood around both places the highlight is centred on the predicted pixel.
    const int margin = 20;
    const Region around = {std::min(highlight.x, wrong.x) - margin, std::min(highlight.y, wrong.y) - margin,
                           std::max(highlight.x, wrong.x) + margin, std::max(highlight.y, wrong.y) + margin};
    const Spot found = centre_of_bluest(image, around);
    EXPECT_LE(std::abs(found.x - highlight.x), 3) << "highlight at x " << found.x << ", predicted " << highlight.x;
    EXPECT_LE(std::abs(found.y - highlight.y), 3) << "highlight at y " << found.y << ", predicted " << highlight.y;
    const Rgb peak = pixel(image, highlight.x, highlight.y);
    const Rgb off = pixel(image, wrong.x, wrong.y);
    // Lit wood's blue is 0.16 of the light at most (41 of 255); the white light's
    // highlight adds up to 0.6 (153) to it.
    EXPECT_GE(peak.b, 150) << "no highlight at (" << highlight.x << ", " << highlight.y << "): " << describe(peak);
    EXPECT_LT(off.b, 60) << "a highlight at the eye point's reflection (" << wrong.x << ", " << wrong.y
                         << "): " << describe(off);
    if (HasFailure())
        ADD_FAILURE() << "picture saved as " << save_failure(image, "viewer_highlight");
}

TEST(Viewer, AnimationKeysFreezeTheirObjectAndStartItAgain)
{
    struct Animation {
        const char* key;
        Region region;
    };
    const Animation animations[] = {
        {"v", region_of(vec3(-6.8f, 0.0f, -2.2f), vec3(-5.2f, 1.2f, 1.2f))},
        {"b", region_of(vec3(-1.2f, 0.0f, -1.7f), vec3(1.2f, 3.7f, 0.7f))},
        {"n", region_of(vec3(4.8f, 0.0f, -1.7f), vec3(7.2f, 2.2f, 0.7f))},
    };
    Running r = start_viewer();
    ASSERT_FALSE(r.window.empty());
    for (const Animation& a : animations) {
        EXPECT_TRUE(moves_in(r.window, a.region)) << a.key << ": not moving at first";
        press_keys(r.window, a.key);
        sleep_seconds(0.2);
        EXPECT_FALSE(moves_in(r.window, a.region)) << a.key << ": still moving";
        press_keys(r.window, a.key);
        sleep_seconds(0.1);
        EXPECT_TRUE(moves_in(r.window, a.region)) << a.key << ": not moving again";
    }
    EXPECT_EQ(quit(r), 0);
}

TEST(Viewer, DigitKeysSwitchTheirLights)
{
    struct LightProbe {
        const char* key;
        vec3 lit;  // a point of the slab that this light reaches and no object hides
    };
    const LightProbe lights[] = {
        {"0", kSlabLeft},
        {"1", vec3(-4.8f, 0.0f, 0.0f)},
        {"2", vec3(1.2f, 0.0f, 0.0f)},
        {"3", vec3(7.2f, 0.0f, 0.0f)},
    };
    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    for (const LightProbe& l : lights) {
        const Spot at = on_screen(l.lit);
        const Rgb on = pixel(screenshot(r.window), at.x, at.y);
        press_keys(r.window, l.key);
        sleep_seconds(0.2);
        const Rgb off = pixel(screenshot(r.window), at.x, at.y);
        press_keys(r.window, l.key);
        sleep_seconds(0.2);
        const Image again = screenshot(r.window);
        EXPECT_FALSE(near(on, off)) << "key " << l.key << " left " << describe(on) << " unchanged";
        EXPECT_LT(off.r + off.g + off.b, on.r + on.g + on.b) << "key " << l.key << " did not darken";
        EXPECT_TRUE(pixel_is(again, at.x, at.y, on, std::string("viewer_light_") + l.key))
            << "key " << l.key << " pressed twice";
    }
    EXPECT_EQ(quit(r), 0);
}

TEST(Viewer, OrbitKeysMoveTheViewAndBack)
{
    struct Orbit {
        const char* there;
        const char* back;
        CameraAngles moved;  // after one tap of `there`: a press and a release, two steps
    };
    const CameraAngles s = start_camera;
    const Orbit orbits[] = {
        {"a", "d", {s.azimuth + 2 * daz, s.elevation}},
        {"d", "a", {s.azimuth - 2 * daz, s.elevation}},
        {"w", "s", {s.azimuth, s.elevation + 2 * del}},
        {"s", "w", {s.azimuth, s.elevation - 2 * del}},
    };
    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    const Image start = screenshot(r.window);
    for (const Orbit& o : orbits) {
        press_keys(r.window, o.there);
        sleep_seconds(0.2);
        const Image moved = screenshot(r.window);
        EXPECT_FALSE(same_in(start, moved, kWholeWindow)) << o.there << " did not move the view";
        EXPECT_TRUE(shows(moved, kOctahedron, see_through, o.there, o.moved));
        EXPECT_TRUE(shows(moved, kSlabLeft, wood, o.there, o.moved));
        press_keys(r.window, o.back);
        sleep_seconds(0.2);
        EXPECT_TRUE(same_in(start, screenshot(r.window), kWholeWindow)) << o.back << " did not undo " << o.there;
    }
    EXPECT_EQ(quit(r), 0);
}

TEST(Viewer, ResizedWindowKeepsTheSphereRound)
{
    const int width = 800, height = 400;
    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    shell("xdotool windowsize --sync " + r.window + " " + std::to_string(width) + " " + std::to_string(height));
    sleep_seconds(0.4);
    const Image image = screenshot(r.window);
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    // Find the sphere on its track, then measure it across through its centre.
    const auto run = run_along(image, vec3(0, 0, -0.5f), vec3(0, 3.6f, -0.5f), 145, white);
    ASSERT_GE(run.first, 0) << "no sphere on its track";
    const Spot low = on_screen(vec3(0, 0.025f * static_cast<float>(run.first), -0.5f), start_camera, width, height);
    const Spot high = on_screen(vec3(0, 0.025f * static_cast<float>(run.second), -0.5f), start_camera, width, height);
    const int centre_y = (low.y + high.y) / 2;
    const int tall = std::abs(low.y - high.y);
    int left = low.x, right = low.x;
    while (white(pixel(image, left - 1, centre_y)))
        --left;
    while (white(pixel(image, right + 1, centre_y)))
        ++right;
    const int wide = right - left + 1;
    EXPECT_NEAR(wide, 40, 4) << "20 pixels a unit across";
    EXPECT_NEAR(static_cast<double>(wide) / tall, 1.0, 0.1) << wide << " x " << tall;
    EXPECT_TRUE(shows(image, kOctahedron, see_through, "octahedron_800x400"));
    if (HasFailure())
        ADD_FAILURE() << "picture saved as " << save_failure(image, "viewer_resized");
    EXPECT_EQ(quit(r), 0);
}

TEST(Viewer, FrameIssuesTheSixDrawsInTheDocumentedOrder)
{
    const TempDir dir;
    const std::string trace = dir.file("spotscene.trace");
    Running r = start_viewer({"/usr/bin/env", "apitrace", "trace", "--output=" + trace});
    ASSERT_FALSE(r.window.empty());
    sleep_seconds(1.0);
    EXPECT_EQ(quit(r), 0);

    const std::vector<Call> frame = second_frame(shell("apitrace dump --color=never '" + trace + "'"));
    std::vector<std::string> expected = {"glClear"};
    for (int draw = 0; draw < kDraws; ++draw) {
        if (draw == kSeeThroughDraw)
            expected.push_back("glDepthMask");
        expected.insert(expected.end(), kPerDraw.begin(), kPerDraw.end());
    }
    expected.push_back("glDepthMask");
    expected.push_back("glFlush");
    std::vector<std::string> names;
    for (const Call& c : frame)
        names.push_back(c.name);
    ASSERT_EQ(names, expected);

    // The depth mask goes off just before the see-through draw and on again after it.
    EXPECT_EQ(frame[call_index(kSeeThroughDraw, "glUseProgram") - 1].args, "(flag = GL_FALSE)");
    EXPECT_EQ(frame[frame.size() - 2].args, "(flag = GL_TRUE)");

    const char* counts[] = {"count = 36)", "count = 144)",  "count = 1152)",
                            "count = 36)", "count = 6624)", "count = 24)"};
    int draw = 0;
    for (const Call& c : frame) {
        if (c.name == "glUniform1iv") {
            EXPECT_NE(c.args.find("count = 4, value = {1, 1, 1, 1}"), std::string::npos) << c.args;
        } else if (c.name == "glBindBufferRange") {
            EXPECT_TRUE(c.args.find("size = 448)") != std::string::npos ||
                        c.args.find("size = 256)") != std::string::npos)
                << c.args;
        } else if (c.name == "glDrawArrays") {
            EXPECT_NE(c.args.find(counts[draw++]), std::string::npos) << c.args;
        }
    }
    EXPECT_NE(frame[call_index(0, "glBindBufferRange", 0)].args.find("size = 448)"), std::string::npos)
        << "light block first";
    EXPECT_NE(frame[call_index(0, "glBindBufferRange", 1)].args.find("size = 256)"), std::string::npos);
    // The slab's model matrix (the third matrix of a draw), column after column.
    const std::string& slab_model = frame[call_index(0, "glUniformMatrix4fv", 2)].args;
    EXPECT_NE(slab_model.find("value = {16, 0, 0, 0, 0, 1, 0, 0, 0, 0, 8, 0, 0, -0.5, 0, 1}"), std::string::npos)
        << slab_model;
}

}  // namespace
