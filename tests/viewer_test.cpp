// The real viewer, started from its build directory and driven through the X server.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "camera.h"
#include "process_support.h"
#include "scene.h"

namespace {

std::string viewer_dir()
{
    const std::string viewer = VIEWER;
    return viewer.substr(0, viewer.rfind('/'));
}

// The viewer, running, with its window found.
struct Running {
    Started process;
    std::string window;
};

Running start_viewer()
{
    Running r;
    r.process = start({VIEWER}, viewer_dir());
    r.window = find_window(r.process.pid);
    return r;
}

int quit(const Running& r)
{
    press_keys(r.window, "Escape");
    return wait_for_exit(r.process.pid, 20);
}

TEST(Viewer, StartsPrintsItsContextAndEndsOnEscape)
{
    const Running r = start_viewer();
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

}  // namespace
