// The lab's parts that need no GL: the file watcher's polls as a file is saved in
// each way, the reading of compiler logs in each form drivers write them, the
// numbering of new files, and the window's layout.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "compile_log.h"
#include "file_watch.h"
#include "lab_layout.h"
#include "numbered_file.h"
#include "temp_files.h"

namespace {

// A table row's name, for its test's name.
template <typename Row>
std::string case_name(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// The looks' clock: each look of `polls` comes one watcher's interval after the one
// before, as the lab's do.
double look_time = 0.0;

// Polls `file` `times` times and returns the news of each poll, as letters: . nothing,
// R ready, G gone, N not a file, U unreachable.
std::string polls(WatchedFile& file, int times)
{
    std::string news;
    for (int i = 0; i < times; ++i) {
        look_time += kWatchSeconds;
        switch (poll_file(file, look_time)) {
            case WatchNews::Nothing:
                news += '.';
                break;
            case WatchNews::Ready:
                news += 'R';
                break;
            case WatchNews::Gone:
                news += 'G';
                break;
            case WatchNews::NotAFile:
                news += 'N';
                break;
            case WatchNews::Unreachable:
                news += 'U';
                break;
        }
    }
    return news;
}

// A watch on `path` (which must outlive it), its present state handled.
WatchedFile watching(const std::string& path)
{
    WatchedFile file{path.c_str(), {}, {}};
    start_watching(file);
    return file;
}

struct WatchCase {
    const char* name;
    void (*change)(const TempDir& dir, const std::string& path);
    const char* news;  // of three polls after the change
};

class Watch : public ::testing::TestWithParam<WatchCase> {};

// A watched file changed once: the first poll sees it settling, the second reads it
// (or reports it), and later polls have nothing to say.
TEST_P(Watch, ChangeIsNewsOnceItHasSettled)
{
    TempDir dir;
    const std::string path = write_file(dir.path(), "watched", "first text\n");
    WatchedFile file = watching(path);
    ASSERT_EQ(polls(file, 2), "..");
    // The system stamps files from a clock that moves in steps of a few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    GetParam().change(dir, path);
    EXPECT_EQ(polls(file, 3), GetParam().news);
}

INSTANTIATE_TEST_SUITE_P(
    FileWatch, Watch,
    ::testing::Values(
        // Same size: only the time (to the nanosecond) tells it apart.
        WatchCase{"rewritten_in_place",
                  [](const TempDir& d, const std::string&) { write_file(d.path(), "watched", "other text\n"); }, ".R."},
        WatchCase{"renamed_over",
                  [](const TempDir& d, const std::string& p) {
                      std::filesystem::rename(write_file(d.path(), "new", "first text\n"), p);
                  },
                  ".R."},
        WatchCase{"emptied", [](const TempDir& d, const std::string&) { write_file(d.path(), "watched", ""); }, "..."},
        WatchCase{"removed", [](const TempDir&, const std::string& p) { std::remove(p.c_str()); }, ".G."},
        WatchCase{"made_a_directory",
                  [](const TempDir&, const std::string& p) {
                      std::remove(p.c_str());
                      std::filesystem::create_directory(p);
                  },
                  ".N."}),
    case_name<WatchCase>);

// A file still being written is read only after a poll that sees it as the one before.
TEST(FileWatch, FileStillGrowingWaitsForItsWriter)
{
    TempDir dir;
    const std::string path = write_file(dir.path(), "watched", "a");
    WatchedFile file = watching(path);
    std::string news;
    for (const char* text : {"ab", "abc", "abcd"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        write_file(dir.path(), "watched", text);
        news += polls(file, 1);
    }
    EXPECT_EQ(news + polls(file, 2), "...R.");
}

// Emptied, then written: the text is read once it is there (truncate, then write).
TEST(FileWatch, TruncateThenWriteIsReadOnceWritten)
{
    TempDir dir;
    const std::string path = write_file(dir.path(), "watched", "old");
    WatchedFile file = watching(path);
    write_file(dir.path(), "watched", "");
    std::string news = polls(file, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    write_file(dir.path(), "watched", "new text");
    EXPECT_EQ(news + polls(file, 3), "....R.");
}

TEST(FileWatch, StampNamesTheKind)
{
    TempDir dir;
    EXPECT_EQ(stamp_file(write_file(dir.path(), "f", "x").c_str()).kind, FileKind::Regular);
    EXPECT_EQ(stamp_file(dir.path().c_str()).kind, FileKind::Directory);
    EXPECT_EQ(stamp_file(dir.file("none").c_str()).kind, FileKind::Missing);
    const FileStamp stamp = stamp_file(write_file(dir.path(), "g", "four").c_str());
    EXPECT_EQ(stamp.size, 4);
    // Just written: the time of change is now, by the system clock (Windows counts
    // file times from 1601, in 100 ns steps).
    const int64_t now_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const int64_t minute_ns = int64_t(60) * 1000000000;
    EXPECT_GT(stamp.mtime_ns, now_ns - minute_ns);
    EXPECT_LT(stamp.mtime_ns, now_ns + minute_ns);
}

const std::string kSource = "#version 410 core\nvoid main()\n{\n    gl_Position = vec4(1.0)\n}\n";

struct LogCase {
    const char* name;
    const char* log;
    int line;             // of the first problem
    const char* message;  // of the first problem
    size_t problems;
};

class CompileLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(CompileLog, PlaceAndSourceLineAreRead)
{
    const std::vector<ShaderProblem> problems =
        read_compile_log(GetParam().log, "vertex shader", "../lighting.vert", kSource);
    ASSERT_EQ(problems.size(), GetParam().problems);
    EXPECT_EQ(problems[0].line, GetParam().line);
    EXPECT_EQ(problems[0].message, GetParam().message);
    EXPECT_EQ(problems[0].source_line, GetParam().line == 4 ? "    gl_Position = vec4(1.0)" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Lab, CompileLog,
    ::testing::Values(
        LogCase{"mesa", "0:4(28): error: syntax error, unexpected '}'\n", 4, "error: syntax error, unexpected '}'", 1},
        LogCase{"colon", "0:4: error: expected ';'\n", 4, "error: expected ';'", 1},
        LogCase{"grade_first", "ERROR: 0:4: ';' : syntax error\nERROR: 1 compilation errors.\n", 4,
                "error: ';' : syntax error", 2},
        LogCase{"nvidia", "0(4) : error C0000: syntax error, unexpected '}'\n", 4,
                "error C0000: syntax error, unexpected '}'", 1},
        LogCase{"no_place", "error: linking with uncompiled shader\n", 0, "error: linking with uncompiled shader", 1},
        LogCase{"beyond_the_source", "0:40(1): error: unexpected end\n", 40, "error: unexpected end", 1},
        LogCase{"candidates_joined",
                "0:4(14): error: no matching function for call to `vec4(float, float)'; candidates are:\n"
                "0:4(14): error:    vec4 vec4(float)\n0:4(14): error:    vec4 vec4(vec4)\n0:5(1): error: more\n",
                4,
                "error: no matching function for call to `vec4(float, float)'; candidates are:\nvec4 vec4(float)\nvec4 "
                "vec4(vec4)",
                2}),
    case_name<LogCase>);

TEST(CompileLog, DescribedWithFileLineAndSource)
{
    const std::vector<ShaderProblem> problems =
        read_compile_log("0:4(28): error: syntax error\n", "vertex shader", "../lighting.vert", kSource);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(describe(problems[0]),
              "../lighting.vert:4: vertex shader: error: syntax error\n    4 |     gl_Position = vec4(1.0)");
}

// ---- numbered files ----

// The first free number, never a file written over: with 1 and 3 taken, 2 then 4.
TEST(NumberedFile, TakesTheFirstFreeNumberAndWritesOverNothing)
{
    TempDir dir;
    write_file(dir.path(), "lab-1.png", "one");
    write_file(dir.path(), "lab-3.png", "three");
    std::string path;
    for (const char* expected : {"lab-2.png", "lab-4.png"}) {
        std::FILE* file = create_numbered_file(dir.file("lab-"), ".png", path);
        ASSERT_NE(file, nullptr) << path;
        EXPECT_EQ(path, dir.file(expected));
        std::fputs("new", file);
        std::fclose(file);
    }
    EXPECT_EQ(read_file(dir.file("lab-1.png")), "one");
    EXPECT_EQ(read_file(dir.file("lab-3.png")), "three");
    EXPECT_EQ(read_file(dir.file("lab-4.png")), "new");

    // A folder that is not there: no file, and the name tried.
    EXPECT_EQ(create_numbered_file(dir.file("gone/lab-"), ".png", path), nullptr);
    EXPECT_EQ(path, dir.file("gone/lab-1.png"));
}

// A name in UTF-8, as the lab's panel gives it, is the file's name, character for
// character (on Windows through the UTF-8 code page of the program's manifest: without
// it each byte of the UTF-8 was read as a character of the local code page), and the
// watcher finds the file by it. The source stays ASCII, for compilers that read it in
// the local code page.
TEST(NumberedFile, UnicodeNameIsTheFilesName)
{
    TempDir dir;
    const std::string stem = "zo\xc3\xab-\xe6\x97\xa5-";  // "zo", e with diaeresis, "-", the CJK sun, "-"
    std::string path;
    std::FILE* file = create_numbered_file(dir.file(stem), ".png", path);
    ASSERT_NE(file, nullptr) << path;
    std::fclose(file);
    EXPECT_EQ(path, dir.file(stem + "1.png"));
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().u8string());
    EXPECT_EQ(names, std::vector<std::string>{stem + "1.png"});
    EXPECT_EQ(stamp_file(path.c_str()).kind, FileKind::Regular);
}

// ---- the window's layout ----

struct LayoutCase {
    const char* name;
    int window_width, window_height, pixels_across, pixels_down;
    bool panel_shown;
    int scene_width, scene_height;  // framebuffer pixels
    float panel_width;              // screen coordinates
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// The scene at the left in the room the panel leaves; the panel in the column from
// there to the window's right edge, whole height, never beyond the window.
TEST_P(Layout, SceneBesideThePanelWithinTheWindow)
{
    const LayoutCase& c = GetParam();
    const LabLayout layout = lab_layout(c.window_width, c.window_height, c.pixels_across, c.pixels_down, c.panel_shown);
    EXPECT_EQ(layout.scene_width, c.scene_width);
    EXPECT_EQ(layout.scene_height, c.scene_height);
    EXPECT_EQ(layout.panel_width, c.panel_width);
    EXPECT_EQ(layout.panel_x + layout.panel_width, static_cast<float>(c.window_width));
    EXPECT_EQ(layout.scene_screen_width, layout.panel_x);
    EXPECT_EQ(layout.scene_screen_height, static_cast<float>(c.window_height));
    EXPECT_EQ(layout.panel_height, static_cast<float>(c.window_height));
}

INSTANTIATE_TEST_SUITE_P(Lab, Layout,
                         ::testing::Values(
                             // The lab's window as it opens: the viewer's 640 x 480 beside the panel.
                             LayoutCase{"opening", kLabWindowWidth, kLabWindowHeight, kLabWindowWidth, kLabWindowHeight,
                                        true, 640, 480, 320.0f},
                             LayoutCase{"opening_panel_hidden", kLabWindowWidth, kLabWindowHeight, kLabWindowWidth,
                                        kLabWindowHeight, false, 960, 480, 0.0f},
                             LayoutCase{"small", 360, 260, 360, 260, true, 180, 260, 180.0f},
                             LayoutCase{"large", 1000, 700, 1000, 700, true, 680, 700, 320.0f},
                             LayoutCase{"tall", 400, 900, 400, 900, true, 200, 900, 200.0f},
                             // A high-density display: twice the pixels of the screen coordinates.
                             LayoutCase{"retina", kLabWindowWidth, kLabWindowHeight, 2 * kLabWindowWidth,
                                        2 * kLabWindowHeight, true, 1280, 960, 320.0f},
                             LayoutCase{"one_column", 1, 1, 1, 1, true, 1, 1, 0.0f}),
                         case_name<LayoutCase>);

// Minimised (no size): nothing to place, and nothing placed outside.
TEST(Layout, AWindowOfNoSizeHasNothingToPlace)
{
    const LabLayout layout = lab_layout(0, 0, 0, 0, true);
    EXPECT_EQ(layout.scene_width, 0);
    EXPECT_EQ(layout.scene_height, 0);
    EXPECT_EQ(layout.panel_width, 0.0f);
}

}  // namespace
