// The Windows viewer (the mingw-w64 cross-build) under wine, started from its build
// directory like build/spotscene: it opens its window, draws the scene where the
// viewer's camera puts it and ends with status 0 on Escape.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "images.h"
#include "lab_window.h"
#include "scene_checks.h"
#include "scene_probes.h"
#include "temp_files.h"
#include "x_window.h"

namespace {

// wine's first start in a new prefix sets the prefix up first, which can take minutes.
constexpr double kFirstStartSeconds = 300;

std::string windows_viewer_dir()
{
    const std::string viewer = WINDOWS_VIEWER;
    return viewer.substr(0, viewer.rfind('/'));
}

TEST(WindowsViewer, DrawsTheSceneUnderWineAndEndsOnEscape)
{
    Started s = start({WINE, WINDOWS_VIEWER}, windows_viewer_dir());
    const std::string window = find_window(s.pid, kFirstStartSeconds);
    if (window.empty()) {
        wait_for_exit(s.pid, 0);
        FAIL() << "no Sparkveil window; wine said:\n" << read_file(s.err_path);
    }
    press_keys(window, "v b n");
    sleep_seconds(0.5);
    // Only EXPECTs from here on, so that the viewer is always ended (killed at worst).
    const Image image = drawn_scene(window, 60);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    EXPECT_TRUE(background(pixel(image, 5, 5))) << describe(pixel(image, 5, 5));
    EXPECT_TRUE(background(pixel(image, 634, 474))) << describe(pixel(image, 634, 474));
    EXPECT_TRUE(shows(image, vec3(-3.0f, 0.0f, 2.0f), wood, "wine_wood_slab"));
    EXPECT_TRUE(cube_on_its_track(image));

    press_keys(window, "Escape");
    EXPECT_EQ(wait_for_exit(s.pid, 60), 0) << read_file(s.err_path);
    // A Windows program's text-mode output ends its lines with CR LF.
    EXPECT_NE(read_file(s.out_path).find("\nOpenGL window successfully created\r\n"), std::string::npos)
        << read_file(s.out_path);
    // wine's server for the prefix lingers a moment after its last program; wait for it.
    shell(std::string("'") + WINESERVER + "' -w");
}

#ifdef WINDOWS_LAB
// The Windows lab, built beside the viewer, started once the same way: its window
// opens with the panel beside the scene, the scene is drawn, Escape ends it with
// status 0.
TEST(WindowsLab, DrawsTheSceneUnderWineAndEndsOnEscape)
{
    Started s = start({WINE, WINDOWS_LAB}, windows_viewer_dir());
    const std::string window = find_window(s.pid, kFirstStartSeconds, "Sparkveil lab");
    if (window.empty()) {
        wait_for_exit(s.pid, 0);
        FAIL() << "no Sparkveil lab window; wine said:\n" << read_file(s.err_path);
    }
    press_keys(window, "v b n");
    sleep_seconds(0.5);
    // The scene is the viewer's 640 x 480 at the window's left, the panel beside it.
    const Image image = scene_part(drawn_scene(window));
    EXPECT_TRUE(background(pixel(image, 634, 474))) << describe(pixel(image, 634, 474));
    EXPECT_TRUE(shows(image, vec3(-3.0f, 0.0f, 2.0f), wood, "wine_lab_wood_slab"));
    EXPECT_TRUE(cube_on_its_track(image));

    press_keys(window, "Escape");
    EXPECT_EQ(wait_for_exit(s.pid, 60), 0) << read_file(s.err_path);
    shell(std::string("'") + WINESERVER + "' -w");
}
#endif

}  // namespace
