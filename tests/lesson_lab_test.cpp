// The lab's lessons as a learner and a teacher meet them, in a copy of the data files
// with the repository's lessons beside it: --lessons lists them; --lesson 3 makes its
// working folder under build/ (never the repository's pair, which it neither writes
// nor watches), checks every save, notes a pass and keeps the learner's work on a
// second start; the A/B split shows the reference on its right and the heat map where
// the learner's picture differs; --check-lesson grades a folder with no window and
// says so by its exit status.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "data_files.h"
#include "images.h"
#include "lab_layout.h"
#include "lab_process.h"
#include "lab_window.h"
#include "pixel_checks.h"
#include "scene.h"
#include "scene_probes.h"
#include "temp_files.h"
#include "tool_run.h"
#include "x_window.h"

namespace fs = std::filesystem;

namespace {

template <typename Row>
std::string case_name(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

const std::string kLessons = SOURCE_DIR "/lessons";
const std::string kLesson3 = kLessons + "/03-diffuse";

void copy_lessons(const LabRun& lab) { fs::copy(kLessons, lab.file("lessons"), fs::copy_options::recursive); }

// The working directory for one test, put back after it.
struct InDirectory {
    fs::path before = fs::current_path();
    explicit InDirectory(const fs::path& dir) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(before); }
};

// A copy of the data files with the repository's lessons beside them, the test working
// in its run/ (as the lab works in build/) until it ends.
struct InLessonCopy {
    TempDir data = copy_data_files("run");
    fs::path before = fs::current_path();
    InLessonCopy()
    {
        fs::copy(kLessons, data.file("lessons"), fs::copy_options::recursive);
        fs::current_path(data.file("run"));
    }
    ~InLessonCopy() { fs::current_path(before); }
};

// ---- --lessons ----

TEST(LessonList, NamesEveryLessonWithNoDisplay)
{
    const InLessonCopy copy;
    const ToolRun run = run_tool(LAB, {"--lessons"}, false);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 13u) << run.out;
    EXPECT_EQ(lines[0], "The lessons, in ../lessons:");
    EXPECT_EQ(lines[1], "   1  One flat colour per material");
    EXPECT_EQ(lines[7], "   7  The spot light's falloff");
    EXPECT_EQ(lines[11], "  11  Gamma: light in linear values, the picture in sRGB");
    EXPECT_EQ(run.err, "");
}

// ---- --check-lesson ----

struct CheckCase {
    std::string name;
    std::vector<std::string> args;                           // alice/ is the folder made with `files`
    std::vector<std::pair<std::string, std::string>> files;  // name, text ("@path" copies path)
    int status;
    std::vector<std::string> first_lines;  // the start of standard output, line by line
    size_t lines;                          // how many lines, or 0 for any
};

void PrintTo(const CheckCase& row, std::ostream* os) { *os << row.name; }

class CheckLesson : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckLesson, ExitsWithItsStatusAndSaysWhy)
{
    const CheckCase& c = GetParam();
    const InLessonCopy copy;
    fs::create_directories("alice");
    for (const auto& file : c.files) {
        const std::string text = file.second[0] == '@' ? read_file(file.second.substr(1)) : file.second;
        write_file("alice", file.first, text);
    }
    const ToolRun run = run_tool(LAB, c.args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    if (c.lines) {
        EXPECT_EQ(lines.size(), c.lines) << run.out;
    }
    for (size_t i = 0; i < c.first_lines.size(); ++i) {
        ASSERT_LT(i, lines.size()) << run.out;
        EXPECT_EQ(lines[i].rfind(c.first_lines[i], 0), 0u) << "line " << i + 1 << ": " << run.out;
    }
}

const std::vector<std::string> kSixPassed = {"view 1 of 6 passed", "view 2 of 6 passed", "view 3 of 6 passed",
                                             "view 4 of 6 passed", "view 5 of 6 passed", "view 6 of 6 passed"};

const CheckCase check_cases[] = {
    {"the_reference_passes",
     {"--check-lesson", "3", "alice"},
     {{"lighting.vert", "@" + kLesson3 + "/reference.vert"}, {"lighting.frag", "@" + kLesson3 + "/reference.frag"}},
     0,
     kSixPassed,
     6},
    {"the_shipped_pair_passes_lesson_7",
     {"--check-lesson", "07", "alice"},
     {{"lighting.vert", "@" SOURCE_DIR "/lighting.vert"}, {"lighting.frag", "@" SOURCE_DIR "/lighting.frag"}},
     0,
     kSixPassed,
     6},
    {"the_start_fails_in_every_view",
     {"--check-lesson", "3", "alice"},
     {{"lighting.vert", "@" + kLesson3 + "/start.vert"}, {"lighting.frag", "@" + kLesson3 + "/start.frag"}},
     1,
     {"view 1 of 6 differs on ", "view 2 of 6 differs on ", "view 3 of 6 differs on ", "view 4 of 6 differs on ",
      "view 5 of 6 differs on ", "view 6 of 6 differs on "},
     6},
    {"a_pair_that_does_not_compile",
     {"--check-lesson", "3", "alice"},
     {{"lighting.vert", "@" + kLesson3 + "/reference.vert"},
      {"lighting.frag", "#version 410 core\nvoid main() { x }\n"}},
     1,
     {"error: alice's pair does not build, or breaks the viewer's contract:",
      "  alice/lighting.frag:2: fragment shader: error: "},
     0},
    {"a_pair_that_breaks_the_contract",
     {"--check-lesson", "3", "alice"},
     {{"lighting.vert", "@" + kLesson3 + "/reference.vert"},
      {"lighting.frag",
       "#version 410 core\nuniform vec3 EyePositon;\nout vec4 frag_colour;\n"
       "void main() { frag_colour = vec4(EyePositon, 1.0); }\n"}},
     1,
     {"error: alice's pair does not build, or breaks the viewer's contract:",
      "  contract: error: uniform EyePositon is never set; did you mean EyePosition?"},
     0},
    {"a_file_missing",
     {"--check-lesson", "3", "alice"},
     {{"lighting.vert", "@" + kLesson3 + "/reference.vert"}},
     1,
     {"error: alice's pair does not build, or breaks the viewer's contract:",
      "  alice/lighting.frag cannot be read: No such file or directory"},
     2},
    // Mesa dies of SIGFPE on this #if: the check refuses it before the driver sees it.
    {"a_pair_no_driver_should_be_handed",
     {"--check-lesson", "3", "alice"},
     {{"lighting.vert", "@" + kLesson3 + "/reference.vert"},
      {"lighting.frag", "#version 410 core\n#if (-9223372036854775807 - 1) % -1\n#endif\nvoid main() {}\n"}},
     1,
     {"error: alice's pair does not build, or breaks the viewer's contract:",
      "  alice/lighting.frag:2: fragment shader: #if -9223372036854775808 % -1 overflows 64 bits: undefined "
      "arithmetic, which a driver's preprocessor may crash on",
      "    2 | #if (-9223372036854775807 - 1) % -1"},
     3},
    {"no_such_folder", {"--check-lesson", "3", "nowhere"}, {}, 1, {"error: nowhere is not a folder"}, 1},
    {"no_such_lesson", {"--check-lesson", "12", "alice"}, {}, 1, {"error: there is no lesson 12 in ../lessons"}, 1},
    {"no_folder_given", {"--check-lesson", "3"}, {}, 1, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, CheckLesson, ::testing::ValuesIn(check_cases), case_name<CheckCase>);

TEST(CheckLessonUsage, IsSaidOnStandardError)
{
    const ToolRun run = run_tool(LAB, {"--check-lesson", "3"}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(lines_of(run.err).at(0), "spotscene_lab: --check-lesson takes a lesson's number and a folder");
    EXPECT_EQ(lines_of(run.err).at(1).rfind("usage: spotscene_lab ", 0), 0u) << run.err;
}

// From the repository's top (no ../lessons there) the lab works from its own folder,
// build/, and the folder given still names what was meant; without a display it runs
// itself under xvfb-run.
TEST(CheckLessonFromElsewhere, FindsTheLessonsBesideTheProgramWithNoDisplay)
{
    const TempDir top;
    fs::create_directories(top.file("class/alice"));
    fs::copy_file(kLesson3 + "/reference.vert", top.file("class/alice/lighting.vert"));
    fs::copy_file(kLesson3 + "/reference.frag", top.file("class/alice/lighting.frag"));
    const InDirectory in(top.path());
    const ToolRun run = run_tool(LAB, {"--check-lesson", "3", "class/alice"}, false);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(lines_of(run.out), kSixPassed) << run.err;
}

// ---- --lesson ----

std::string lesson_work(const LabRun& lab, const std::string& file)
{
    return lab.file("run/lesson-work/03-diffuse/" + file);
}

// The lab started again on lesson 3, in the same copy.
void start_again(LabRun& lab)
{
    lab.process = start({LAB, "--lesson", "3"}, lab.file("run"));
    lab.window = find_window(lab.process.pid, 20, "Sparkveil lab");
}

// The lab started on lesson 3 in a copy with the lessons, its first check seen.
LabRun lesson_3_started()
{
    LabRun lab = start_lab(copy_lessons, {"--lesson", "3"});
    EXPECT_TRUE(!lab.window.empty() && wait_for_text(lab, 1, "Lesson 3: view 1 of 6 differs on "))
        << lab.out() << lab.err();
    return lab;
}

TEST(Lesson, ChecksEverySaveInItsOwnFolderAndKeepsTheLearnersWork)
{
    LabRun lab = lesson_3_started();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    EXPECT_NE(lab.out().find("Lesson 3: your files are lesson-work/03-diffuse/lighting.vert and lighting.frag, "
                             "the lesson's start\n"),
              std::string::npos)
        << lab.out();
    EXPECT_EQ(read_file(lesson_work(lab, "lighting.vert")), read_file(kLesson3 + "/start.vert"));
    EXPECT_EQ(read_file(lesson_work(lab, "lighting.frag")), read_file(kLesson3 + "/start.frag"));
    EXPECT_EQ(read_file(lab.file("lighting.vert")), read_file(SOURCE_DIR "/lighting.vert"));
    EXPECT_EQ(read_file(lab.file("lighting.frag")), read_file(SOURCE_DIR "/lighting.frag"));
    EXPECT_TRUE(wait_for_text(lab, 1,
                              "Shaders built: lesson-work/03-diffuse/lighting.vert and "
                              "lesson-work/03-diffuse/lighting.frag"))
        << lab.out();

    // The repository's pair is not the lesson's: breaking it changes nothing.
    save_file(lab.file("lighting.frag"), "not a shader", SaveWay::InPlace);
    sleep_seconds(1.5);
    EXPECT_EQ(lab.err().find("../lighting.frag"), std::string::npos) << lab.err();  // the lesson's are named too
    EXPECT_EQ(occurrences(lab.out(), "Shaders reloaded"), 0) << lab.out();

    save_file(lesson_work(lab, "lighting.frag"), read_file(kLesson3 + "/reference.frag"), SaveWay::RenameOver);
    EXPECT_TRUE(wait_for_text(lab, 1, "Lesson 3: passed: all 6 views draw as the reference's")) << lab.out();
    EXPECT_TRUE(wait_for_text(lab, 1,
                              "Lesson 3: lesson-work/03-diffuse/lesson-passed.txt says so; lesson 4 starts "
                              "from this lesson's answer"))
        << lab.out();
    const std::vector<std::string> passed = lines_of(read_file(lesson_work(lab, "lesson-passed.txt")));
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].rfind("Lesson 3, Diffuse light: Lambert's law, for the point light: passed on ", 0), 0u)
        << passed[0];
    EXPECT_EQ(quit(lab), 0) << lab.err();

    start_again(lab);
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    EXPECT_TRUE(wait_for_text(lab, 1, "Lesson 3: passed: all 6 views")) << lab.out() << lab.err();
    EXPECT_NE(lab.out().find("Lesson 3: keeping your work in lesson-work/03-diffuse (lighting.vert and lighting.frag "
                             "are yours, as you left them; remove the folder to start the lesson afresh)"),
              std::string::npos)
        << lab.out();
    EXPECT_EQ(read_file(lesson_work(lab, "lighting.frag")), read_file(kLesson3 + "/reference.frag"));
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

TEST(Lesson, ThatIsNotThereEndsWithItsLineAndMakesNoFolder)
{
    const InLessonCopy copy;
    const ToolRun run = run_tool(LAB, {"--lesson", "12"}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "There is no lesson 12 in ../lessons (spotscene_lab --lessons lists them)\n");
    EXPECT_FALSE(fs::exists("lesson-work"));
}

// Lesson 3 starts from lesson 2's answer, which draws every object black (the scene's
// lights have no ambient colour); the reference lights the wood.
TEST(Lesson, SplitShowsTheReferenceOnTheRightAndTheHeatMapWhereTheyDiffer)
{
    LabRun lab = lesson_3_started();
    ASSERT_FALSE(lab.window.empty()) << lab.err();
    // The scene is the viewer's 640 x 480 beside the panel, and the split divides it.
    drawn_scene(lab.window);
    stop_animations(lab.window);
    const int middle = lab_layout_at().scene_width / 2;
    const Spot left = on_screen(vec3(-4.0f, 0.0f, 3.0f));
    const Spot right = on_screen(vec3(3.0f, 0.0f, -3.0f));
    ASSERT_LT(left.x, middle);
    ASSERT_GT(right.x, middle);

    for (int view = 1; view <= 6; ++view)
        press_keys(lab.window, "F6");
    ASSERT_TRUE(wait_for_text(lab, 1, "View: A/B split")) << lab.out();
    // The views stepped through on the way may still show for a moment (the diffuse
    // view lights the wood on both sides).
    const Image split = picture_when(lab, [&](const Image& image) {
        return near(pixel(image, left.x, left.y), {0, 0, 0}) && wood(pixel(image, right.x, right.y));
    });
    EXPECT_TRUE(pixel_is(split, left.x, left.y, {0, 0, 0}, "lesson-split-left"));
    EXPECT_TRUE(wood(pixel(split, right.x, right.y)))
        << describe(pixel(split, right.x, right.y)) << "; saved as " << save_failure(split, "lesson-split-right");

    press_keys(lab.window, "F6");
    ASSERT_TRUE(wait_for_text(lab, 1, "View: differences from the reference")) << lab.out();
    const auto differs = [](Rgb c) { return c.r == 255 && c.b == 0; };
    const Image heat = picture_when(lab, [&](const Image& image) { return differs(pixel(image, left.x, left.y)); });
    EXPECT_TRUE(differs(pixel(heat, left.x, left.y)))
        << describe(pixel(heat, left.x, left.y)) << "; saved as " << save_failure(heat, "lesson-heat-map");
    EXPECT_TRUE(differs(pixel(heat, right.x, right.y))) << describe(pixel(heat, right.x, right.y));
    // The background matches: its grey (102) dimmed to 24 + 102 * 2 / 5.
    EXPECT_TRUE(pixel_is(heat, 2, 2, {64, 64, 64}, "lesson-heat-map-background"));
    EXPECT_EQ(quit(lab), 0) << lab.err();
}

}  // namespace
