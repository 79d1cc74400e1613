// The real viewer, started from its build directory and driven through the X server.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "camera.h"
#include "process_support.h"
#include "scene_probes.h"
#include "scene.h"

namespace {

// Tests launch the viewer as a child process, wait for its window, send it keys and then judge
// screenshots, captured output, exit status or a dumped OpenGL trace. Running owns the child:
// quit() ends it through Escape and gives up the pid, while an early return from a failed ASSERT
// leaves the kill to the destructor. Picture tests project world points to pixels for a camera at
// azimuth 45 and elevation 53.5, so these numbers must match the view the viewer starts with.
// Tests that compare pixels across key presses freeze the animations first, and a short sleep
// after each press gives the viewer time to draw the new state.
std::string viewer_dir()
{
    const std::string viewer = VIEWER;
    return viewer.substr(0, viewer.rfind('/'));
}

// The viewer, running, with its window found; killed if a test leaves it running,
// so that its window never covers the next test's.
struct Running {
    Started process;
    std::string window;
    Running() = default;
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    // The process record is copied, so the source's pid must become -1; otherwise both destructors
    // would act on the same child and the viewer would die as soon as the moved-from object went
    // away.
    Running(Running&& other) noexcept : process(other.process), window(other.window) { other.process.pid = -1; }
    ~Running()
    {
        if (process.pid > 0)
            wait_for_exit(process.pid, 0);
    }
};

// The window stays empty when none was found, and no check is made here, so callers assert on it
// before sending keys. The process is still owned in that case and ends with the returned object.
Running start_viewer()
{
    Running r;
    r.process = start({VIEWER}, viewer_dir());
    r.window = find_window(r.process.pid);
    return r;
}

// Clearing the pid after the wait keeps the destructor from waiting on, or killing, a process that
// is already gone and whose number the system may have given to another.
int quit(Running& r)
{
    press_keys(r.window, "Escape");
    const int status = wait_for_exit(r.process.pid, 20);
    r.process.pid = -1;
    return status;
}

TEST(Viewer, StartsPrintsItsContextAndEndsOnEscape)
{
    Running r = start_viewer();
    ASSERT_FALSE(r.window.empty()) << "no Sparkveil window";
    sleep_seconds(0.5);
    EXPECT_EQ(quit(r), 0);

    // The output is read only after the exit, when everything the viewer buffered has been
    // written.
    const std::string out = read_file(r.process.out_path);
    const size_t renderer = out.find("Renderer: ");
    // This pattern and the next begin with the newline that ends the line before, so a match
    // position is also the end of that preceding line. That lets the checks below prove adjacency:
    // the first newline must be where the version match starts, and the next newline where the
    // window match starts.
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

// The viewer with its three animations stopped, its objects wherever they were.
Running start_frozen()
{
    Running r = start_viewer();
    // Without a window there is nothing to send keys to; the empty window is passed on for the
    // caller's assertion.
    if (!r.window.empty()) {
        press_keys(r.window, "v b n");
        sleep_seconds(0.3);
    }
    return r;
}

TEST(Viewer, ShowsTheSceneWhereTheMatricesPutIt)
{
    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    const Image image = screenshot(r.window);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // Both probes lie five pixels in from opposite corners: 639 - 5 = 634 and 479 - 5 = 474.
    EXPECT_TRUE(background(pixel(image, 5, 5))) << describe(pixel(image, 5, 5));
    EXPECT_TRUE(background(pixel(image, 634, 474))) << describe(pixel(image, 634, 474));
    EXPECT_TRUE(shows(image, vec3(-3.0f, 0.0f, 2.0f), wood, "wood_slab"));
    EXPECT_TRUE(shows(image, vec3(0.0f, 0.0f, 7.0f), wood, "wood_rounded_front"));
    EXPECT_TRUE(shows(image, vec3(6.0f, 1.0f, -0.5f), see_through, "octahedron"));

    EXPECT_TRUE(cube_on_its_track(image));

    // The sphere's vertical track, y in [0, 3.6] every 0.05: one run as tall as the sphere.
    const auto sphere = run_along(image, vec3(0, 0, -0.5f), vec3(0, 3.6f, -0.5f), 73, white, 45, 53.5f);
    // The run is a pair of sample indices, negative when nothing white was met. The 73 samples
    // cover 72 steps of 0.05, which is 3.6 units. The expected length is 2 / sin(53.5 degrees),
    // about 2.49 units or 49.8 steps, so runs of 46 to 53 steps pass.
    ASSERT_GE(sphere.first, 0) << "no sphere on its track";
    // Two units on screen are 2 / sin(53.5 degrees) units of world y.
    EXPECT_NEAR(sphere.second - sphere.first, 2.0 / std::sin(glm::radians(53.5)) / 0.05, 4);
    if (HasFailure())
        save_ppm(image, "viewer_scene.ppm");
    EXPECT_EQ(quit(r), 0);
}

// A box around the screen positions of the corners of a world-space box.
struct Region {
    // Both ends are inclusive pixel positions.
    int x0, y0, x1, y1;
};
Region region_of(vec3 low, vec3 high)
{
    // The box starts inside out, so the first projected corner replaces all four bounds.
    Region r = {10000, 10000, -1, -1};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks low or high for one axis: corner 5 is binary 101 and gives
        // high x, low y, high z.
        const vec3 p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        const Spot s = on_screen(p, 45, 53.5f);
        r = {std::min(r.x0, s.x), std::min(r.y0, s.y), std::max(r.x1, s.x), std::max(r.y1, s.y)};
    }
    return r;
}

// Compares with the tolerance of near() rather than exactly, and stops at the first pixel that
// differs. The region is not clipped here, so it has to lie within both pictures.
bool same_in(const Image& a, const Image& b, Region r)
{
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            if (!near(pixel(a, x, y), pixel(b, x, y)))
                return false;
    return true;
}

// Three pictures a moment apart: a moving object changes between at least two of them.
bool moves_in(const std::string& window, Region r)
{
    // The two pauses differ in length, so a motion that happens to be back in place after one of
    // them can still show up over the other. Standing still means that both neighbouring pairs
    // match.
    const Image a = screenshot(window);
    sleep_seconds(0.11);
    const Image b = screenshot(window);
    sleep_seconds(0.13);
    const Image c = screenshot(window);
    return !(same_in(a, b, r) && same_in(b, c, r));
}

TEST(Viewer, AnimationKeysFreezeTheirObjectAndStartItAgain)
{
    struct Animation {
        const char* key;
        Region region;
    };
    // Each region encloses the space one object moves through, so that its key can be judged while
    // the other animations keep running.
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
        // The key has to take effect before the first picture is taken, or the last moving frame
        // would count as motion.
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
        {"0", vec3(-3.0f, 0.0f, 2.0f)},
        {"1", vec3(-4.8f, 0.0f, 0.0f)},
        {"2", vec3(1.2f, 0.0f, 0.0f)},
        {"3", vec3(7.2f, 0.0f, 0.0f)},
    };
    // With the objects frozen, a change at the probed pixel comes from the light and not from
    // something passing over it.
    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    for (const LightProbe& l : lights) {
        const Spot at = on_screen(l.lit, 45, 53.5f);
        const Rgb on = pixel(screenshot(r.window), at.x, at.y);
        press_keys(r.window, l.key);
        sleep_seconds(0.2);
        const Rgb off = pixel(screenshot(r.window), at.x, at.y);
        // The second press turns the light back on before the next one is probed, so each light is
        // measured with the other three in their starting state.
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
        float azimuth, elevation;  // after one tap of `there`: two steps
    };
    // One tap changes an angle by 4 degrees, so a step is 2 degrees: "a" takes the azimuth from 45
    // to 49 and "w" the elevation from 53.5 to 57.5.
    const Orbit orbits[] = {{"a", "d", 49, 53.5f}, {"d", "a", 41, 53.5f}, {"w", "s", 45, 57.5f}, {"s", "w", 45, 49.5f}};
    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    const Image start = screenshot(r.window);
    for (const Orbit& o : orbits) {
        press_keys(r.window, o.there);
        sleep_seconds(0.2);
        const Image moved = screenshot(r.window);
        EXPECT_FALSE(same_in(start, moved, {0, 0, 639, 479})) << o.there << " did not move the view";
        EXPECT_TRUE(shows(moved, vec3(6.0f, 1.0f, -0.5f), see_through, o.there, o.azimuth, o.elevation));
        EXPECT_TRUE(shows(moved, vec3(-3.0f, 0.0f, 2.0f), wood, o.there, o.azimuth, o.elevation));
        press_keys(r.window, o.back);
        sleep_seconds(0.2);
        // The comparison is with the very first picture, not the previous one, so small errors in
        // undoing cannot add up unnoticed over the four pairs.
        EXPECT_TRUE(same_in(start, screenshot(r.window), {0, 0, 639, 479})) << o.back << " did not undo " << o.there;
    }
    EXPECT_EQ(quit(r), 0);
}

TEST(Viewer, ResizedWindowKeepsTheSphereRound)
{
    Running r = start_frozen();
    ASSERT_FALSE(r.window.empty());
    shell("xdotool windowsize --sync " + r.window + " 800 400");
    sleep_seconds(0.4);
    const Image image = screenshot(r.window);
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 400);
    // Find the sphere on its track, then measure it across through its centre.
    const auto run = run_along(image, vec3(0, 0, -0.5f), vec3(0, 3.6f, -0.5f), 145, white, 45, 53.5f);
    ASSERT_GE(run.first, 0) << "no sphere on its track";
    // Sample indices become world heights again: 144 steps of 0.025 span the 3.6 units, so index
    // 40 stands for y = 1.
    const Spot low = on_screen(vec3(0, 0.025f * static_cast<float>(run.first), -0.5f), 45, 53.5f, 800, 400);
    const Spot high = on_screen(vec3(0, 0.025f * static_cast<float>(run.second), -0.5f), 45, 53.5f, 800, 400);
    const int centre_y = (low.y + high.y) / 2;
    // Screen y may run against world y, hence the absolute value.
    const int height = std::abs(low.y - high.y);
    int left = low.x, right = low.x;
    while (white(pixel(image, left - 1, centre_y)))
        --left;
    while (white(pixel(image, right + 1, centre_y)))
        ++right;
    // Both end columns are white, so the count includes them: columns 380 to 419 are 40 pixels.
    const int width = right - left + 1;
    // A sphere two units across at 20 pixels a unit gives 40, and 36 to 44 pass.
    EXPECT_NEAR(width, 40, 4) << "20 pixels a unit across";
    EXPECT_NEAR(static_cast<double>(width) / height, 1.0, 0.1) << width << " x " << height;
    EXPECT_TRUE(shows(image, vec3(6.0f, 1.0f, -0.5f), see_through, "octahedron_800x400", 45, 53.5f));
    if (HasFailure())
        save_ppm(image, "viewer_resized.ppm");
    EXPECT_EQ(quit(r), 0);
}

// One call of an apitrace dump: its name and its argument text.
struct Call {
    std::string name, args;
};

// The calls between the second and the third buffer swap of a trace: one whole frame.
std::vector<Call> second_frame(const std::string& dump)
{
    // Nothing is kept until two swaps have passed, which leaves out the setup calls and the first
    // frames. A trace with fewer than three swaps yields whatever followed the second, or nothing.
    std::vector<Call> frame;
    int swaps = 0;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        const size_t paren = line.find('(');
        // A call line has a number, a space, the name and then the parenthesis. In "1234
        // glFlush()" the space is at 4 and the parenthesis at 12, so the name is the 7 characters
        // from 5. Lines of another shape are skipped.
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

TEST(Viewer, FrameIssuesTheSixDrawsInTheDocumentedOrder)
{
    const std::string trace = make_temp_dir() + "/spotscene.trace";
    Running r;
    // The child started here is env running apitrace, so the window is looked up by its title
    // instead of by the pid as in start_viewer().
    r.process = start({"/usr/bin/env", "apitrace", "trace", "--output=" + trace, VIEWER}, viewer_dir());
    r.window = shell("timeout 30 xdotool search --sync --onlyvisible --name '^Sparkveil$' | head -n 1");
    // Strips the newline from the shell output. If nothing else was printed, the search returns
    // npos, npos + 1 wraps to 0 and the whole string is erased, which the assertion below catches.
    r.window.erase(r.window.find_last_not_of("\n") + 1);
    ASSERT_FALSE(r.window.empty());
    // Leaves time for at least three buffer swaps, which second_frame() needs.
    sleep_seconds(1.0);
    EXPECT_EQ(quit(r), 0);

    const std::vector<Call> frame = second_frame(shell("apitrace dump --color=never '" + trace + "'"));
    const std::vector<std::string> per_draw = {
        "glUseProgram", "glUniformMatrix4fv", "glUniformMatrix4fv", "glUniformBlockBinding", "glBindBufferRange",
        "glUniformBlockBinding", "glBindBufferRange", "glUniform3fv", "glUniform1i", "glUniform1iv",
        "glUniformMatrix4fv", "glUniformMatrix4fv", "glUniform1i", "glBindVertexArray", "glBindBuffer",
        "glVertexAttribPointer", "glEnableVertexAttribArray", "glBindBuffer", "glVertexAttribPointer",
        "glEnableVertexAttribArray", "glDrawArrays"};
    std::vector<std::string> expected = {"glClear"};
    for (int draw = 0; draw < 6; ++draw) {
        if (draw == 5)
            expected.push_back("glDepthMask");
        expected.insert(expected.end(), per_draw.begin(), per_draw.end());
    }
    expected.push_back("glDepthMask");
    expected.push_back("glFlush");
    std::vector<std::string> names;
    for (const Call& c : frame)
        names.push_back(c.name);
    // This must be an ASSERT: the checks below index the frame by position and are valid only if
    // the sequence matches exactly.
    ASSERT_EQ(names, expected);

    // The depth mask goes off just before the sixth draw and on again after it.
    const size_t draw_size = per_draw.size();
    // A draw is 21 calls and glClear comes first, so the sixth draw's mask call is at 1 + 5 * 21 =
    // 106. The frame has 130 calls, which puts the closing mask call at 128, just before glFlush.
    EXPECT_EQ(frame[1 + 5 * draw_size].args, "(flag = GL_FALSE)");
    EXPECT_EQ(frame[frame.size() - 2].args, "(flag = GL_TRUE)");

    // Vertex counts in draw order. The closing parenthesis keeps "count = 36" from matching a
    // longer number such as 360.
    const char* counts[] = {"count = 36)", "count = 144)", "count = 1152)", "count = 36)", "count = 6624)", "count = 24)"};
    int draw = 0;
    for (const Call& c : frame) {
        if (c.name == "glUniform1iv") {
            EXPECT_NE(c.args.find("count = 4, value = {1, 1, 1, 1}"), std::string::npos) << c.args;
        } else if (c.name == "glBindBufferRange") {
            EXPECT_TRUE(c.args.find("size = 448)") != std::string::npos || c.args.find("size = 256)") != std::string::npos)
                << c.args;
        } else if (c.name == "glDrawArrays") {
            EXPECT_NE(c.args.find(counts[draw++]), std::string::npos) << c.args;
        }
    }
    // Positions in the first draw, counted after glClear at 0: the two buffer ranges are calls 5
    // and 7, and the model matrix is call 11.
    EXPECT_NE(frame[5].args.find("size = 448)"), std::string::npos) << "light block first";
    EXPECT_NE(frame[7].args.find("size = 256)"), std::string::npos);
    // The slab's model matrix, column after column.
    EXPECT_NE(frame[11].args.find("value = {16, 0, 0, 0, 0, 1, 0, 0, 0, 0, 8, 0, 0, -0.5, 0, 1}"), std::string::npos)
        << frame[11].args;
}

}  // namespace
