// The lab's parts that need no GL: the file watcher's polls as a file is saved in
// each way, the reading of compiler logs in each form drivers write them, the files
// written whole, a new one under its next free number, and the window's layout.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "temp_files.h"
#include "whole_file.h"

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

// After "#line 1000" a compiler names the lines that follow 1000, 1001...: each
// problem is placed at the file's own line, and says the compiler's number.
TEST(CompileLog, LinesNumberedByALineDirectiveAreTheFiles)
{
    const std::string source = "#version 410 core\n#line 1000\nvoid main()\n{\n    gl_Position = vec4(1.0)\n}\n";
    const std::vector<ShaderProblem> problems = read_compile_log(
        "0:1002(28): error: syntax error\n0:7(1): error: beyond\n", "vertex shader", "../lighting.vert", source);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 5);
    EXPECT_EQ(problems[0].compiler_line, 1002);
    EXPECT_EQ(describe(problems[0]),
              "../lighting.vert:5: vertex shader (line 1002 by its #line): error: syntax error\n"
              "    5 |     gl_Position = vec4(1.0)");
    // A number the file's lines do not have stays as the compiler gave it.
    EXPECT_EQ(problems[1].line, 7);
    EXPECT_EQ(problems[1].compiler_line, 0);
    EXPECT_EQ(problems[1].source_line, "");
}

// A problem the lab finds itself gets its line of the source; a long line is quoted
// in part, so that thousands of problems on a line of megabytes print in proportion.
TEST(CompileLog, OwnProblemsQuoteTheirLineInPart)
{
    const std::string long_line = "int a = 1;" + std::string(1000, ' ') + "// end";
    const ShaderProblem problem =
        source_problem("fragment shader", "../lighting.frag", "#version 410 core\n" + long_line + "\n", 2, "why");
    EXPECT_EQ(problem.source_line, long_line);
    EXPECT_EQ(describe(problem),
              "../lighting.frag:2: fragment shader: why\n    2 | " + long_line.substr(0, kQuotedChars) + " ...");
    // A NUL byte is shown, not taken as the end of the text.
    const ShaderProblem nul =
        source_problem("fragment shader", "f", "a\n  " + std::string(1, '\0') + "b;\n", 2, "a NUL byte");
    EXPECT_EQ(describe(nul), "f:2: fragment shader: a NUL byte\n    2 |   \\0b;");
    // Nor does any other control character reach the terminal, a tab aside.
    const ShaderProblem controls =
        source_problem("fragment shader", "f", "\x1b[2J\tb\r\x07\x7f;\n", 1, "not text");
    EXPECT_EQ(describe(controls), "f:1: fragment shader: not text\n    1 | \\x1b[2J\tb\\x0d\\x07\\x7f;");
}

// The banner keeps the first lines of a long list, and says how many more the console has.
TEST(CompileLog, BannerKeepsItsShare)
{
    std::vector<std::string> lines;
    for (int n = 0; n < 5000; ++n)
        lines.push_back("problem " + std::to_string(n));
    const std::vector<std::string> share = banner_share(lines);
    ASSERT_EQ(share.size(), kBannerLines + 1);
    EXPECT_EQ(share[kBannerLines - 1], "problem " + std::to_string(kBannerLines - 1));
    EXPECT_EQ(share.back(), "... and " + std::to_string(5000 - kBannerLines) + " more: the console has every one");
    lines.resize(kBannerLines);
    EXPECT_EQ(banner_share(lines), lines);
}

// ---- files written whole ----

// A file written over is replaced whole, and nothing else is left in its folder (on
// Windows too, where a plain rename does not replace a file).
TEST(WholeFile, ReplacesTheFileThereAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string path = write_file(dir.path(), "lab-preset.txt", "old and longer than the new");
    std::string error;
    ASSERT_TRUE(write_whole_file(path, "new", error)) << error;
    EXPECT_EQ(read_file(path), "new");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"lab-preset.txt"});
}

// ---- numbered files ----

// The first free number, never a file written over: with 1 and 3 taken, 2 then 4.
TEST(NumberedFile, TakesTheFirstFreeNumberAndWritesOverNothing)
{
    TempDir dir;
    write_file(dir.path(), "lab-1.png", "one");
    write_file(dir.path(), "lab-3.png", "three");
    std::string path, error;
    for (const char* expected : {"lab-2.png", "lab-4.png"}) {
        ASSERT_TRUE(write_whole_numbered_file(dir.file("lab-"), ".png", "new", path, error)) << error;
        EXPECT_EQ(path, dir.file(expected));
    }
    EXPECT_EQ(read_file(dir.file("lab-1.png")), "one");
    EXPECT_EQ(read_file(dir.file("lab-3.png")), "three");
    EXPECT_EQ(read_file(dir.file("lab-4.png")), "new");

    // A folder that is not there: no file, and the name tried.
    EXPECT_FALSE(write_whole_numbered_file(dir.file("gone/lab-"), ".png", "new", path, error));
    EXPECT_EQ(path, dir.file("gone/lab-1.png"));
    EXPECT_EQ(error, dir.file("gone/lab-1.png") + ": cannot be written: No such file or directory");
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
    std::string path, error;
    ASSERT_TRUE(write_whole_numbered_file(dir.file(stem), ".png", "new", path, error)) << error;
    EXPECT_EQ(path, dir.file(stem + "1.png"));
    EXPECT_EQ(read_file(path), "new");
    // A file written over takes its name the same way (a rename, where MinGW's
    // std::filesystem reads a plain narrow name byte by byte), and reads back by it.
    const std::string preset = dir.file(stem + "preset.txt");
    ASSERT_TRUE(write_whole_file(preset, "old", error)) << error;
    ASSERT_TRUE(write_whole_file(preset, "preset", error)) << error;
    std::string text;
    EXPECT_TRUE(read_whole_file(preset, text));
    EXPECT_EQ(text, "preset");
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{stem + "1.png", stem + "preset.txt"}));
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
