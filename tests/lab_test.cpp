// The lab, started in a copy of the data files and driven by real file writes and
// key presses: shaders and models reloaded on save in each way editors save, a
// broken shader kept out with its compiler line shown, and files that must never be
// read (a directory, a FIFO, a device) reported once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "cube_flat.h"
#include "hostile_glsl.h"
#include "images.h"
#include "lab_process.h"
#include "lab_window.h"
#include "pixel_checks.h"
#include "scene.h"
#include "scene_checks.h"
#include "scene_probes.h"
#include "temp_files.h"
#include "x_window.h"

namespace {

// A table row's name, for its test's name.
template <typename Row>
std::string case_name(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

int count_where(const Image& image, Region r, bool (*looks)(Rgb))
{
    int count = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            count += looks(pixel(image, x, y)) ? 1 : 0;
    return count;
}

// The sphere's bouncing track, as a screen box (worked out when asked, as cube_track).
Region sphere_track() { return region_of(vec3(-1.0f, 0.0f, -1.5f), vec3(1.0f, 3.5f, 0.5f)); }

// The cube drawn flat covers about a thousand pixels from the start camera.
constexpr int kCubePixels = 300;

const Rgb kBlue = {0, 0, 255}, kGreen = {0, 255, 0}, kMagenta = {255, 0, 255};
const Rgb kGrey = {102, 102, 102};  // the clear colour, where the banner is not

// The banner's dark red at the window's left edge in row `y`.
bool banner_shows_at(const Image& image, int y)
{
    const Rgb c = pixel(image, 2, y);
    return c.r > 100 && c.g < 40 && c.b < 40;
}

// The banner at the window's bottom-left corner, which is the grey background
// without it.
bool banner_shows(const Image& image) { return banner_shows_at(image, kWindowHeight - 3); }

// The scene drawn: the grey background in the top-left corner.
bool drawn(const Image& image) { return background(pixel(image, 5, 5)); }

struct SaveCase {
    const char* name;
    SaveWay way;
    const char* watch;  // the lab's --watch= option, or empty for both notices and looks
};

class ShaderSave : public ::testing::TestWithParam<SaveCase> {};

// Each way an editor saves, watched as the lab does by default, by its looks alone,
// or by the system's notices alone (inotify here): the cube takes the new shader's
// colour within a few seconds, in the same process.
TEST_P(ShaderSave, NewFragmentShaderChangesTheCube)
{
    const std::string watch = GetParam().watch;
    LabRun lab = start_lab(nullptr, watch.empty() ? std::vector<std::string>{} : std::vector<std::string>{"--watch=" + watch});
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    press_keys(lab.window, "v b n");
    const std::string says = watch == "looks"     ? "Watching the files by looking at them every 250 ms (--watch=looks)\n"
                             : watch == "notices" ? "Watching the files with inotify alone (--watch=notices)\n"
                                                  : "Watching the files with inotify, and looking at them every 250 ms\n";
    EXPECT_TRUE(wait_for_text(lab, 1, says)) << lab.out();
    const std::string shipped = read_file(lab.file("lighting.frag"));
    ASSERT_EQ(count_like(picture_when(lab, drawn), cube_track(), kMagenta), 0);

    save_file(lab.file("lighting.frag"), cube_in(shipped, "1.0, 0.0, 1.0"), GetParam().way);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded")) << lab.out() << lab.err();
    const Image after =
        picture_when(lab, [](const Image& i) { return count_like(i, cube_track(), kMagenta) > kCubePixels; });
    EXPECT_GT(count_like(after, cube_track(), kMagenta), kCubePixels)
        << "the cube is not magenta: " << save_failure(after, std::string("lab_save_") + GetParam().name);
    EXPECT_EQ(occurrences(lab.out(), "OpenGL window successfully created"), 1);
    EXPECT_EQ(lab.err(), "");
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

INSTANTIATE_TEST_SUITE_P(Lab, ShaderSave,
                         ::testing::Values(SaveCase{"in_place", SaveWay::InPlace, ""},
                                           SaveCase{"truncate_then_write", SaveWay::TruncateThenWrite, ""},
                                           SaveCase{"rename_over", SaveWay::RenameOver, ""},
                                           SaveCase{"looks_in_place", SaveWay::InPlace, "looks"},
                                           SaveCase{"notices_in_place", SaveWay::InPlace, "notices"},
                                           SaveCase{"notices_truncate_then_write", SaveWay::TruncateThenWrite, "notices"},
                                           SaveCase{"notices_rename_over", SaveWay::RenameOver, "notices"}),
                         case_name<SaveCase>);

// ---- files that cannot be read or looked at ----

// `text` saved at `path` as a new file of mode `mode`, renamed over it (so that any
// user can, even for a mode that forbids the owner to write).
void save_with_mode(const std::string& path, const std::string& text, mode_t mode)
{
    const std::string temporary = path + ".saving";
    write_file(temporary.substr(0, temporary.rfind('/')), temporary.substr(temporary.rfind('/') + 1), text);
    chmod(temporary.c_str(), mode);
    std::rename(temporary.c_str(), path.c_str());
}

// A symbolic link at `path` to itself, renamed over what was there.
void loop_at(const std::string& path)
{
    const std::string temporary = path + ".saving";
    if (symlink(path.substr(path.rfind('/') + 1).c_str(), temporary.c_str()) == 0)
        std::rename(temporary.c_str(), path.c_str());
}

struct ReachCase {
    const char* name;
    void (*make)(const LabRun& lab);  // the file made unreadable, or its path unusable
    const char* file;                 // as the lab names it
    int error;                        // whose strerror the line gives
    const char* said;                 // the line, with %s for that strerror
    void (*mend)(const LabRun& lab);  // put right, with no F5
    const char* then;                 // the line that says it was read
};

class Unreachable : public ::testing::TestWithParam<ReachCase> {};

// A file that cannot be read, or whose path cannot be looked along, is reported as
// what it is (once, however often it is tried), the last good state drawing; put
// right, it is read at the next look, with no F5.
TEST_P(Unreachable, IsSaidAsItIsAndReadOnceItCanBe)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    ASSERT_TRUE(picture_when(lab, drawn).width > 0);
    GetParam().make(lab);
    char said[512];
    std::snprintf(said, sizeof said, GetParam().said, std::strerror(GetParam().error));
    const std::string line = std::string(GetParam().file) + " " + said;
    ASSERT_TRUE(wait_for_text(lab, 2, line)) << lab.err();
    const Image stale = picture_when(lab, banner_shows);
    EXPECT_TRUE(banner_shows(stale)) << "no banner: " << save_failure(stale, std::string("lab_") + GetParam().name);
    sleep_seconds(1.0);  // four looks more, each trying again
    EXPECT_EQ(occurrences(lab.err(), line), 1) << lab.err();

    GetParam().mend(lab);
    EXPECT_TRUE(wait_for_text(lab, 1, GetParam().then)) << lab.out() << lab.err();
    const Image mended = picture_when(lab, [](const Image& i) { return !banner_shows(i); });
    EXPECT_FALSE(banner_shows(mended)) << save_failure(mended, std::string("lab_mended_") + GetParam().name);
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

std::string blue_cube() { return cube_in(read_file(std::string(SOURCE_DIR) + "/lighting.frag"), "0.0, 0.0, 1.0"); }

INSTANTIATE_TEST_SUITE_P(
    Lab, Unreachable,
    ::testing::Values(
        ReachCase{"shader_without_permission",
                  [](const LabRun& l) { save_with_mode(l.file("lighting.frag"), blue_cube(), 0); }, "../lighting.frag",
                  EACCES, "cannot be read (%s): the last good program still draws",
                  [](const LabRun& l) { chmod(l.file("lighting.frag").c_str(), 0644); }, "Shaders reloaded"},
        ReachCase{"model_without_permission",
                  [](const LabRun& l) {
                      save_with_mode(l.file("models/sphere.obj"), read_file(l.file("models/octahedron.obj")), 0);
                  },
                  "../models/sphere.obj", EACCES, "cannot be opened (%s): the model drawn is the last one read",
                  [](const LabRun& l) { chmod(l.file("models/sphere.obj").c_str(), 0644); },
                  "Model reloaded: ../models/sphere.obj"},
        ReachCase{"shader_symlink_loop", [](const LabRun& l) { loop_at(l.file("lighting.frag")); }, "../lighting.frag",
                  ELOOP, "cannot be looked at (%s): the last good program still draws",
                  [](const LabRun& l) { save_with_mode(l.file("lighting.frag"), blue_cube(), 0644); },
                  "Shaders reloaded"},
        ReachCase{"models_folder_without_permission", [](const LabRun& l) { chmod(l.file("models").c_str(), 0); },
                  "../models/sphere.obj", EACCES, "cannot be looked at (%s): the model drawn is the last one read",
                  [](const LabRun& l) { chmod(l.file("models").c_str(), 0755); }, "Model reloaded: ../models/sphere.obj"}),
    case_name<ReachCase>);

// Saves the shipped fragment shader with the cube drawn flat blue and waits for its
// reload: the last good picture that a broken shader must leave standing.
void draw_cube_blue(LabRun& lab, const std::string& shipped)
{
    save_file(lab.file("lighting.frag"), cube_in(shipped, "0.0, 0.0, 1.0"), SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded")) << lab.err();
}

// The blue cube's shader with `line` on a line of its own before the colour is written.
std::string blue_cube_with(const std::string& shipped, const std::string& line)
{
    std::string text = cube_in(shipped, "0.0, 0.0, 1.0");
    text.insert(text.find("    frag_colour ="), line + "\n");
    return text;
}

// The line (1-based) of `text` on which `part` first shows.
int line_of(const std::string& text, const std::string& part)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(text.find(part)), '\n'));
}

// A shader that does not compile keeps the last good program drawing, names its file,
// line and source line on the console and in the banner, and clears once fixed.
TEST(Lab, BrokenShaderKeepsTheLastGoodPictureUntilFixed)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string shipped = read_file(lab.file("lighting.frag"));
    const std::string frag = lab.file("lighting.frag");
    ASSERT_NO_FATAL_FAILURE(draw_cube_blue(lab, shipped));

    // An undeclared name on a line of its own: every compiler puts the error there.
    const std::string bad_line = "    colour += undeclared_glow;";
    const std::string broken = blue_cube_with(shipped, bad_line);
    const int line = line_of(broken, bad_line);
    save_file(frag, broken, SaveWay::InPlace);
    const std::string where = "../lighting.frag:" + std::to_string(line) + ": fragment shader: error";
    ASSERT_TRUE(wait_for_text(lab, 2, where)) << lab.err();
    EXPECT_NE(lab.err().find(std::to_string(line) + " | " + bad_line), std::string::npos) << lab.err();
    EXPECT_NE(lab.err().find("The shaders do not build: the last good program still draws"), std::string::npos);
    const Image stale = picture_when(lab, banner_shows);
    EXPECT_TRUE(banner_shows(stale)) << "no banner: " << save_failure(stale, "lab_broken_banner");
    EXPECT_GT(count_like(stale, cube_track(), kBlue), kCubePixels)
        << "the last good program does not draw: " << save_failure(stale, "lab_broken_stale");

    save_file(frag, cube_in(shipped, "0.0, 1.0, 0.0"), SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded", 10, 2)) << lab.err();
    const Image fixed = picture_when(
        lab, [](const Image& i) { return !banner_shows(i) && count_like(i, cube_track(), kGreen) > kCubePixels; });
    EXPECT_TRUE(pixel_is(fixed, 2, kWindowHeight - 3, kGrey, "lab_fixed_banner"));
    EXPECT_GT(count_like(fixed, cube_track(), kGreen), kCubePixels)
        << "the fixed shader does not draw: " << save_failure(fixed, "lab_fixed");
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// A shader that no driver is handed, or whose log's lines a #line renumbers: the
// last good program keeps drawing, and the console and the banner name the file's
// own line. At 696b026 the first killed the lab (SIGFPE in Mesa), the second grew it
// without bound, the byte-order mark gave the driver's "unexpected HASH_TOKEN", the
// NUL byte a compile of the text before it, and #line the compiler's number.
struct RefusedCase {
    const char* name;
    std::string inserted;  // before the colour is written; "" for the mark
    int named;             // the line of `inserted` the message names (0 the first); -1: the file's first
    const char* headline;
    const char* after_stage;  // the message after "../lighting.frag:LINE: fragment shader"
};

const char* const kRefusedHeadline = "../lighting.frag is refused before the driver sees it: the last good program still draws";

class RefusedShader : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedShader, KeepsTheLastGoodProgramAndNamesTheFilesLine)
{
    const RefusedCase& c = GetParam();
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string shipped = read_file(lab.file("lighting.frag"));
    ASSERT_NO_FATAL_FAILURE(draw_cube_blue(lab, shipped));

    const std::string blue = cube_in(shipped, "0.0, 0.0, 1.0");
    const std::string text = c.named < 0 ? "\xEF\xBB\xBF" + blue : blue_cube_with(shipped, c.inserted);
    const size_t at = text.find(c.inserted);
    const int line = c.named < 0 ? 1 : 1 + c.named + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    save_file(lab.file("lighting.frag"), text, SaveWay::RenameOver);
    const std::string where = "../lighting.frag:" + std::to_string(line) + ": fragment shader" + c.after_stage;
    ASSERT_TRUE(wait_for_text(lab, 2, where)) << lab.err();
    EXPECT_NE(lab.err().find(std::string(c.headline) + "\n  " + where), std::string::npos) << lab.err();
    const Image stale = picture_when(lab, banner_shows);
    EXPECT_TRUE(banner_shows(stale)) << "no banner: " << save_failure(stale, std::string("lab_refused_") + c.name);
    EXPECT_GT(count_like(stale, cube_track(), kBlue), kCubePixels)
        << "the last good program does not draw: " << save_failure(stale, std::string("lab_refused_") + c.name);
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

INSTANTIATE_TEST_SUITE_P(
    Lab, RefusedShader,
    ::testing::Values(
        RefusedCase{"remainder_overflowing", "#if (-9223372036854775807 - 1) % -1\n#endif", 0, kRefusedHeadline,
                    ": #if -9223372036854775808 % -1 overflows 64 bits: undefined arithmetic, which a driver's "
                    "preprocessor may crash on"},
        RefusedCase{"exponential_macros", doubling_macros("    colour += vec3(float(A60));"), 61, kRefusedHeadline,
                    ": its macros expand beyond 1048576 bytes of text, which a driver's memory would grow with"},
        RefusedCase{"byte_order_mark", "", -1, kRefusedHeadline,
                    ": the file begins with a UTF-8 byte-order mark, which GLSL does not allow"},
        RefusedCase{"nul_byte", std::string("    ") + '\0' + "colour = vec3(1.0);", 0, kRefusedHeadline,
                    ": a NUL byte at column 5: a shader is text, and a driver is given only what comes before it"},
        RefusedCase{"line_directive", "#line 1000\n    colour += undeclared_glow;", 1,
                    "The shaders do not build: the last good program still draws",
                    " (line 1000 by its #line): error: `undeclared_glow' undeclared\n    "}),
    case_name<RefusedCase>);

// A shader of 2.4 MB with 5,000 undeclared names: the console has every problem at
// its line and with its source line, and the stale picture stays in sight. (Reading
// such a log scanned the source for each problem at 696b026: 20,000 problems over 8.8
// MB took 13 s, now 0.12 s. No test holds that to a time: Mesa in the sanitizer
// build takes 33 s over such a log itself.)
TEST(Lab, AThousandsOfProblemsLogOverMegabytesIsReadAtItsLines)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string shipped = read_file(lab.file("lighting.frag"));
    ASSERT_NO_FATAL_FAILURE(draw_cube_blue(lab, shipped));

    constexpr int kProblems = 5000;
    std::string lines;
    for (int n = 0; n < kProblems; ++n)
        lines += "    colour += undeclared_" + std::to_string(n) + ";\n    // " + std::string(440, 'x') + "\n";
    lines.pop_back();
    const std::string text = blue_cube_with(shipped, lines);
    ASSERT_GT(text.size(), size_t(2300000));
    const int first = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find(lines), '\n'));
    const auto problem = [first](int n) {
        const std::string line = std::to_string(first + 2 * n);
        return "../lighting.frag:" + line + ": fragment shader: error: `undeclared_" + std::to_string(n) +
               "' undeclared\n    " + line + " |     colour += undeclared_" + std::to_string(n) + ";\n";
    };
    save_file(lab.file("lighting.frag"), text, SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 2, problem(kProblems - 1))) << lab.err().substr(0, 2000);
    const std::string err = lab.err();
    for (int n : {0, 1, kProblems / 2, kProblems - 2})
        EXPECT_NE(err.find(problem(n)), std::string::npos) << n;
    EXPECT_EQ(occurrences(err, "' undeclared\n"), kProblems);
    const Image stale = picture_when(lab, banner_shows);
    EXPECT_GT(count_like(stale, cube_track(), kBlue), kCubePixels)
        << "the last good program does not draw: " << save_failure(stale, "lab_many_problems");
    EXPECT_EQ(quit(lab), 0) << lab.err().substr(lab.err().size() - std::min<size_t>(lab.err().size(), 3000));
}

// A compiler log of dozens of lines (Mesa lists every overload of a call it cannot
// match) keeps to the bottom third of the window: the stale picture stays in sight.
TEST(Lab, ALongCompilerLogLeavesTheStalePictureInSight)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string shipped = read_file(lab.file("lighting.frag"));
    ASSERT_NO_FATAL_FAILURE(draw_cube_blue(lab, shipped));

    save_file(lab.file("lighting.frag"), blue_cube_with(shipped, "    colour = min(undeclared_glow, vec3(1.0));"),
              SaveWay::InPlace);
    ASSERT_TRUE(wait_for_text(lab, 2, "The shaders do not build")) << lab.err();
    const std::string err = lab.err();
    // More lines than half the window holds at Dear ImGui's 13-pixel text.
    ASSERT_GT(std::count(err.begin(), err.end(), '\n'), kWindowHeight / 2 / 13) << "the log is short here: " << err;

    const Image stale = picture_when(lab, banner_shows);
    ASSERT_TRUE(banner_shows(stale)) << "no banner: " << save_failure(stale, "lab_long_log_banner");
    // Its height, from above its bottom border up.
    int top = kWindowHeight - 3;
    while (top > 0 && banner_shows_at(stale, top - 1))
        --top;
    EXPECT_GE(top, kWindowHeight - kWindowHeight / 3 - 1) << save_failure(stale, "lab_long_log_height");
    EXPECT_GT(count_like(stale, cube_track(), kBlue), kCubePixels)
        << "the stale picture is hidden: " << save_failure(stale, "lab_long_log_stale");
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// A shader file deleted keeps the last good program and says so; put back as it was
// built, the banner goes.
TEST(Lab, DeletedShaderKeepsTheLastGoodProgram)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string frag = lab.file("lighting.frag");
    const std::string shipped = read_file(frag);
    ASSERT_EQ(std::remove(frag.c_str()), 0);
    ASSERT_TRUE(wait_for_text(lab, 2, "../lighting.frag is gone: the last good program still draws")) << lab.err();
    const Image gone = picture_when(lab, banner_shows);
    EXPECT_TRUE(banner_shows(gone)) << "no banner: " << save_failure(gone, "lab_shader_gone");
    EXPECT_TRUE(cube_on_its_track(scene_part(gone)));

    write_file(lab.data.path(), "lighting.frag", shipped);
    ASSERT_TRUE(wait_for_text(lab, 1, "The shader files are back as last built")) << lab.out();
    const Image back = picture_when(lab, [](const Image& i) { return !banner_shows(i); });
    EXPECT_TRUE(pixel_is(back, 2, kWindowHeight - 3, kGrey, "lab_shader_back"));
    EXPECT_EQ(occurrences(lab.out(), "Shaders reloaded"), 0);
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// The contract check on a reload: a shader that leaves EyePosition out swaps in with
// the check's note; one that misspells NumLights is kept out with its did-you-mean
// error, the last good program drawing.
TEST(Lab, ContractCheckGradesEveryReload)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string shipped = read_file(lab.file("lighting.frag"));
    const std::string frag = lab.file("lighting.frag");

    std::string no_eye = cube_in(shipped, "0.0, 0.0, 1.0");
    const std::string declaration = "uniform vec3 EyePosition;";
    const std::string use = "vec3 V = normalize(EyePosition);";
    ASSERT_NE(no_eye.find(declaration), std::string::npos);
    ASSERT_NE(no_eye.find(use), std::string::npos);
    no_eye.replace(no_eye.find(declaration), declaration.size(), "");
    no_eye.replace(no_eye.find(use), use.size(), "vec3 V = vec3(0.0, 0.0, 1.0);");
    save_file(frag, no_eye, SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded")) << lab.err();
    EXPECT_NE(lab.err().find("contract: note: uniform EyePosition is not used"), std::string::npos) << lab.err();
    const Image noted =
        picture_when(lab, [](const Image& i) { return count_like(i, cube_track(), kBlue) > kCubePixels; });
    EXPECT_GT(count_like(noted, cube_track(), kBlue), kCubePixels)
        << "the program without EyePosition does not draw: " << save_failure(noted, "lab_contract_note");

    std::string misspelt = cube_in(shipped, "0.0, 1.0, 0.0");
    for (size_t at = misspelt.find("NumLights"); at != std::string::npos; at = misspelt.find("NumLights", at))
        misspelt.replace(at, 9, "NumLight");
    save_file(frag, misspelt, SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 2, "The shaders break the viewer's contract")) << lab.err();
    // At the declaration's file and line, with that line below, as the compiler's errors.
    const std::string declared = "uniform int NumLight;";
    const std::string line = std::to_string(line_of(misspelt, declared));
    EXPECT_NE(lab.err().find("../lighting.frag:" + line +
                             ": contract: error: uniform NumLight is never set; did you mean NumLights?\n    " + line +
                             " | " + declared),
              std::string::npos)
        << lab.err();
    const Image kept = picture_when(lab, banner_shows);
    EXPECT_TRUE(banner_shows(kept)) << "no banner: " << save_failure(kept, "lab_contract_error_banner");
    EXPECT_GT(count_like(kept, cube_track(), kBlue), kCubePixels)
        << "the last good program does not draw: " << save_failure(kept, "lab_contract_error");
    EXPECT_EQ(occurrences(lab.out(), "Shaders reloaded"), 1);
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// ---- a learner's mistakes ----

// The shipped shader's light loop, which the runaway variants below change.
const std::string kLightLoop = "for (int i = 0; i < min(NumLights, MaxLights); ++i) {";
// The most common loop mistake: the increment forgotten.
const std::string kNoIncrement = "int i = 0;\n    while (i < min(NumLights, MaxLights)) {";

// The shipped shader with `loop` in place of its light loop.
std::string with_light_loop(const std::string& shipped, const std::string& loop)
{
    std::string text = shipped;
    const size_t at = text.find(kLightLoop);
    if (at != std::string::npos)
        text.replace(at, kLightLoop.size(), loop);
    return text;
}

// The shipped shader with `lines` before the colour is written.
std::string before_the_colour(const std::string& shipped, const std::string& lines)
{
    std::string text = shipped;
    const size_t at = text.find("    " + kLastLine);
    if (at != std::string::npos)
        text.insert(at, lines);
    return text;
}

// A loop of a billion turns of the specular term, for each light, after the lighting
// (llvmpipe caps it, but not before a frame takes seconds).
const std::string kBillionTurns =
    "    for (int k = 0; k < 1000000000 && k >= 0; ++k)\n"
    "        colour += 1e-9 * pow(max(dot(reflect(-N, normalize(lights[k % 4].position.xyz)), V), 0.0),\n"
    "                             m.shininess + float(k));\n";
// The same loop, while light 1 is on.
const std::string kBillionWhileLightOneIsOn =
    "    for (int k = 0; k < (LightOn[1] == 1 ? 1000000000 : 0); ++k)\n"
    "        colour += 1e-9 * pow(max(dot(reflect(-N, normalize(lights[k % 4].position.xyz)), V), 0.0),\n"
    "                             m.shininess + float(k));\n";

struct RunawayCase {
    const char* name;
    // Makes the lab's program run away: a save, or a save and then a key.
    void (*make)(LabRun& lab, const std::string& shipped);
    const char* refusal;  // on standard error
    int swapped_in;       // programs `make` swaps in on the way
};

class Runaway : public ::testing::TestWithParam<RunawayCase> {};

// A program whose frame would take seconds is refused after a trial, with its banner,
// the last good program drawing; a value that would make the trusted program's frame
// take so long is undone; either way the lab goes on, and the fix saved next swaps in
// at its next poll.
TEST_P(Runaway, IsRefusedAndTheFixSwapsIn)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string shipped = read_file(lab.file("lighting.frag"));
    ASSERT_NO_FATAL_FAILURE(draw_cube_blue(lab, shipped));
    const int reloads = occurrences(lab.out(), "Shaders reloaded");

    GetParam().make(lab, shipped);
    ASSERT_TRUE(wait_for_text(lab, 2, GetParam().refusal, 20)) << lab.out() << lab.err();
    const std::string err = lab.err();
    EXPECT_NE(err.find(" a frame (a loop that never ends?)"), std::string::npos) << err;
    EXPECT_NE(err.find("\n  a trial draw of 1/"), std::string::npos) << err;
    const Image refused =
        picture_when(lab, [](const Image& i) { return count_like(i, cube_track(), kBlue) > kCubePixels; });
    EXPECT_GT(count_like(refused, cube_track(), kBlue), kCubePixels)
        << "the last good program does not draw: "
        << save_failure(refused, std::string("lab_runaway_") + GetParam().name);
    EXPECT_EQ(occurrences(lab.out(), "Shaders reloaded"), reloads + GetParam().swapped_in);

    // The fix: at the next poll, not after a frame of the runaway program.
    save_file(lab.file("lighting.frag"), cube_in(shipped, "0.0, 1.0, 0.0"), SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 1, "Shaders reloaded", 8, reloads + GetParam().swapped_in + 1))
        << lab.out() << lab.err();
    const Image fixed =
        picture_when(lab, [](const Image& i) { return count_like(i, cube_track(), kGreen) > kCubePixels; });
    EXPECT_GT(count_like(fixed, cube_track(), kGreen), kCubePixels)
        << "the fix does not draw: " << save_failure(fixed, std::string("lab_runaway_fixed_") + GetParam().name);
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

INSTANTIATE_TEST_SUITE_P(
    Lab, Runaway,
    ::testing::Values(
        // The most common loop mistake: the increment forgotten.
        RunawayCase{"no_increment",
                    [](LabRun& lab, const std::string& shipped) {
                        save_file(lab.file("lighting.frag"),
                                  with_light_loop(shipped, kNoIncrement),
                                  SaveWay::RenameOver);
                    },
                    "The new program would take about ", 0},
        RunawayCase{"a_billion_turns",
                    [](LabRun& lab, const std::string& shipped) {
                        save_file(lab.file("lighting.frag"), before_the_colour(shipped, kBillionTurns),
                                  SaveWay::RenameOver);
                    },
                    "The new program would take about ", 0},
        // Trusted while light 1 is off (its trial draws no loop), made slow by switching it on.
        RunawayCase{"slow_once_light_one_is_on",
                    [](LabRun& lab, const std::string& shipped) {
                        press_keys(lab.window, "1");
                        const int reloads = occurrences(lab.out(), "Shaders reloaded");
                        save_file(lab.file("lighting.frag"),
                                  cube_in(before_the_colour(shipped, kBillionWhileLightOneIsOn), "0.0, 0.0, 1.0"),
                                  SaveWay::RenameOver);
                        if (wait_for_text(lab, 1, "Shaders reloaded", 10, reloads + 1))
                            press_keys(lab.window, "1");
                    },
                    "The change to light 1 on is undone: your program would take about ", 1}),
    case_name<RunawayCase>);

// A runaway shader the lab starts on is tried as a saved one is, at the scene's size:
// refused, nothing drawn, until the fix.
TEST(Lab, ARunawayAtTheStartIsRefusedUntilFixed)
{
    LabRun lab = start_lab([](const LabRun& l) {
        const std::string runaway = with_light_loop(read_file(l.file("lighting.frag")), kNoIncrement);
        save_file(l.file("lighting.frag"), runaway, SaveWay::RenameOver);
    });
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    ASSERT_TRUE(wait_for_text(lab, 2, " a frame (a loop that never ends?): nothing is drawn until it is fixed", 20))
        << lab.out() << lab.err();
    EXPECT_EQ(occurrences(lab.out(), "the new program drew its first frame"), 0) << lab.out();

    std::string fixed = read_file(lab.file("lighting.frag"));
    fixed.replace(fixed.find(kNoIncrement), kNoIncrement.size(), kLightLoop);
    save_file(lab.file("lighting.frag"), fixed, SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 1, "the new program drew its first frame", 8)) << lab.out() << lab.err();
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// How often `path` is opened, by any process, over the next `seconds` (inotify's
// IN_OPEN); -1 when it cannot be watched.
int opens_of(const std::string& path, double seconds)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return -1;
    int opens = inotify_add_watch(fd, path.c_str(), IN_OPEN) < 0 ? -1 : 0;
    sleep_seconds(seconds);
    alignas(inotify_event) char events[4096];
    for (ssize_t got; opens >= 0 && (got = read(fd, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got; ++opens) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(fd);
    return opens;
}

// An empty shader file (a save that failed, or `: > lighting.frag`) is said to be empty
// once it has stayed so past the grace, once, the last good program drawing; nothing is
// said while an editor's truncate-then-write is under way.
TEST(Lab, AnEmptyShaderIsSaidToBeEmptyAfterAMoment)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string frag = lab.file("lighting.frag");
    const std::string shipped = read_file(frag);
    const std::string said = "../lighting.frag is empty: the last good program still draws";

    ASSERT_EQ(truncate(frag.c_str(), 0), 0);
    sleep_seconds(0.6);  // within the grace: three polls see it empty
    EXPECT_EQ(lab.err(), "");
    ASSERT_TRUE(wait_for_text(lab, 2, said, 10)) << lab.err();
    const Image empty = picture_when(lab, banner_shows);
    EXPECT_TRUE(banner_shows(empty)) << "no banner: " << save_failure(empty, "lab_shader_empty");
    EXPECT_TRUE(cube_on_its_track(scene_part(empty)));
    sleep_seconds(1.5);  // six polls more
    EXPECT_EQ(occurrences(lab.err(), said), 1) << lab.err();
    // Touched, still empty: read once more, not at every poll from then on.
    ASSERT_EQ(utimensat(AT_FDCWD, frag.c_str(), nullptr, 0), 0);
    sleep_seconds(2.0);  // its settling, and the reading once it has
    EXPECT_EQ(opens_of(frag, 1.5), 0);
    EXPECT_EQ(occurrences(lab.err(), said), 1) << lab.err();

    save_file(frag, shipped, SaveWay::InPlace);
    ASSERT_TRUE(wait_for_text(lab, 1, "The shader files are back as last built")) << lab.out();
    const Image back = picture_when(lab, [](const Image& i) { return !banner_shows(i); });
    EXPECT_TRUE(pixel_is(back, 2, kWindowHeight - 3, kGrey, "lab_shader_empty_back"));
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// F5 builds the shaders and reads the models again though no file changed.
TEST(Lab, F5ReloadsByHand)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    sleep_seconds(0.6);
    EXPECT_EQ(occurrences(lab.out(), "Shaders reloaded"), 0);
    press_keys(lab.window, "F5");
    EXPECT_TRUE(wait_for_text(lab, 1, "Shaders reloaded")) << lab.out();
    EXPECT_TRUE(wait_for_text(lab, 1, "ms after F5 was pressed\n")) << lab.out();
    EXPECT_TRUE(wait_for_text(lab, 1, "Model reloaded: ../models/cylinder.obj")) << lab.out();
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// A model replaced by a rename (a new file at the path): the ball's outline becomes
// the octahedron's, with no restart.
TEST(Lab, ModelReplacedByRenameChangesTheBall)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const int ball = count_where(picture_when(lab, drawn), sphere_track(), white);
    ASSERT_GT(ball, 200);

    save_file(lab.file("models/sphere.obj"), read_file(lab.file("models/octahedron.obj")), SaveWay::RenameOver);
    ASSERT_TRUE(wait_for_text(lab, 1, "Model reloaded: ../models/sphere.obj")) << lab.out() << lab.err();
    const Image after =
        picture_when(lab, [ball](const Image& i) { return count_where(i, sphere_track(), white) < ball * 8 / 10; });
    const int octahedron = count_where(after, sphere_track(), white);
    // An octahedron of radius 1 covers at most 2/pi of its bounding sphere's disc.
    EXPECT_LT(octahedron, ball * 8 / 10) << save_failure(after, "lab_model_rename");
    EXPECT_GT(octahedron, ball / 4) << save_failure(after, "lab_model_rename");
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// A model rewritten and cut short again and again while the lab reads it: the lab
// goes on, and the state the file settles in (cut in the middle of a face) gives one
// refusal, with the reader's line.
TEST(Lab, ModelTruncatedWhileReadLeavesTheLabRunning)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string sphere = read_file(lab.file("models/sphere.obj"));
    // About 6 MB: the same records again and again, every face valid.
    std::string big;
    while (big.size() < (size_t(6) << 20))
        big += sphere;
    const std::string path = lab.file("models/sphere.obj");
    for (int round = 0; round < 12; ++round) {
        save_file(path, big, SaveWay::InPlace);
        sleep_seconds(0.05 * (round % 6) + 0.45);
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(big.size() / (2 + round % 3))), 0);
        sleep_seconds(0.05 * (round % 4));
    }
    // The last state: cut within a face's corner.
    const size_t face = sphere.rfind("\nf ");
    save_file(path, sphere.substr(0, face + 9), SaveWay::InPlace);
    const std::string refusal = "../models/sphere.obj was refused: the model drawn is the last one read";
    sleep_seconds(1.5);
    ASSERT_TRUE(wait_for_text(lab, 2, refusal)) << lab.err();
    const std::string settled = lab.err();
    EXPECT_NE(settled.rfind(refusal + "\n  File can't be read by our simple parser"), std::string::npos) << settled;
    sleep_seconds(1.0);
    EXPECT_EQ(lab.err(), settled) << "the settled file was read again";
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

struct NoTrianglesCase {
    const char* name;
    std::string text;
};

class ModelWithoutTriangles : public ::testing::TestWithParam<NoTrianglesCase> {};

// Text the reader takes as a model of no faces, saved over the sphere: the ball stays
// drawn and the banner says why (at 696b026 it vanished, with no banner).
TEST_P(ModelWithoutTriangles, KeepsTheModelDrawnAndSaysWhy)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const int ball = count_where(picture_when(lab, drawn), sphere_track(), white);
    ASSERT_GT(ball, 200);

    save_file(lab.file("models/sphere.obj"), GetParam().text, SaveWay::RenameOver);
    const std::string line = "../models/sphere.obj has no triangles (no face line the reader takes): the model drawn "
                             "is the last one read";
    ASSERT_TRUE(wait_for_text(lab, 2, line)) << lab.out() << lab.err();
    const Image stale = picture_when(lab, banner_shows);
    EXPECT_TRUE(banner_shows(stale)) << "no banner: " << save_failure(stale, std::string("lab_no_triangles_") + GetParam().name);
    EXPECT_GT(count_where(stale, sphere_track(), white), ball * 9 / 10)
        << "the ball is gone: " << save_failure(stale, std::string("lab_no_triangles_") + GetParam().name);
    EXPECT_EQ(occurrences(lab.out(), "Model reloaded: ../models/sphere.obj"), 0) << lab.out();
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

INSTANTIATE_TEST_SUITE_P(Lab, ModelWithoutTriangles,
                         ::testing::Values(NoTrianglesCase{"nul_bytes", std::string(5000, '\0')},
                                           NoTrianglesCase{"hello_world", "hello world\n"},
                                           NoTrianglesCase{"a_comment", "# nothing\n"},
                                           NoTrianglesCase{"positions_only", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"}),
                         case_name<NoTrianglesCase>);

struct NotAFileCase {
    const char* name;
    void (*make)(const std::string& path);
    const char* kind;
};

class ModelNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// A directory, a FIFO (opening it would wait for a writer) or a device (reading it
// would never end) in a model's place: one line, never read, the lab goes on.
TEST_P(ModelNotAFile, IsReportedOnceAndNeverRead)
{
    LabRun lab = start_still_lab();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    const std::string path = lab.file("models/cylinder.obj");
    ASSERT_EQ(std::remove(path.c_str()), 0);
    GetParam().make(path);
    const std::string line = std::string("../models/cylinder.obj is ") + GetParam().kind + ", not a model file";
    ASSERT_TRUE(wait_for_text(lab, 2, line)) << lab.err();
    sleep_seconds(1.5);  // six polls more
    EXPECT_EQ(occurrences(lab.err(), line), 1) << lab.err();
    EXPECT_EQ(occurrences(lab.out(), "Loading OBJ file ../models/cylinder.obj"), 1) << lab.out();
    const Image stale = picture_when(lab, banner_shows);
    EXPECT_TRUE(banner_shows(stale)) << "no banner: "
                                     << save_failure(stale, std::string("lab_model_") + GetParam().name);
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

// Started with a FIFO in a model's place (the viewer would wait for a writer): the
// lab opens its window, says so, and reads the model once a file is saved there.
TEST(Lab, ModelThatIsAFifoAtTheStartIsReadOnceSaved)
{
    LabRun lab = start_lab([](const LabRun& l) {
        std::remove(l.file("models/sphere.obj").c_str());
        mkfifo(l.file("models/sphere.obj").c_str(), 0644);
    });
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    EXPECT_TRUE(wait_for_text(lab, 2, "../models/sphere.obj is a FIFO, not a model file")) << lab.err();
    const std::string sphere = read_file(std::string(SOURCE_DIR) + "/models/sphere.obj");
    ASSERT_EQ(std::remove(lab.file("models/sphere.obj").c_str()), 0);
    save_file(lab.file("models/sphere.obj"), sphere, SaveWay::RenameOver);
    EXPECT_TRUE(wait_for_text(lab, 1, "Model reloaded: ../models/sphere.obj")) << lab.out();
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

INSTANTIATE_TEST_SUITE_P(
    Lab, ModelNotAFile,
    ::testing::Values(
        NotAFileCase{"directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "a directory"},
        NotAFileCase{"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, "a FIFO"},
        NotAFileCase{"device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
                     "a device"}),
    case_name<NotAFileCase>);

}  // namespace
