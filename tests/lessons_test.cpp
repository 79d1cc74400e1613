// The lessons' parts that need no GL: a lesson's text read into its blocks and hints,
// the lesson folders found (and those that cannot be lessons left out with a line),
// a learner's working folder made once and kept after, never the repository's pair,
// files written whole, the lab's command line, and pictures compared: the tolerance,
// the share that passes, where the differences are said to lie and the heat map.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "lab_command.h"
#include "lesson_files.h"
#include "lesson_text.h"
#include "picture_diff.h"
#include "region_labels.h"
#include "temp_files.h"
#include "whole_file.h"

namespace fs = std::filesystem;

namespace {

template <typename Row>
std::string case_name(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// ---- the text ----

// The blocks as one line each: "H:" heading, "P:" paragraph, "C:" code, "I:" item.
std::vector<std::string> blocks_of(const LessonText& text)
{
    const char* const kinds[] = {"H:", "P:", "C:", "I:"};
    std::vector<std::string> lines;
    for (const TextBlock& block : text.blocks)
        lines.push_back(kinds[static_cast<int>(block.kind)] + block.text);
    return lines;
}

struct TextCase {
    std::string name, markdown, title;
    std::vector<std::string> blocks, hints;
};

class LessonTextRead : public ::testing::TestWithParam<TextCase> {};

TEST_P(LessonTextRead, IntoTitleBlocksAndHints)
{
    const TextCase& c = GetParam();
    const LessonText text = read_lesson_text(c.markdown);
    EXPECT_EQ(text.title, c.title);
    EXPECT_EQ(blocks_of(text), c.blocks);
    EXPECT_EQ(text.hints, c.hints);
}

const TextCase text_cases[] = {
    {"paragraph_lines_joined",
     "# Title\n\nOne line\nand the next.\n\nA second.\n",
     "Title",
     {"P:One line and the next.", "P:A second."},
     {}},
    {"windows_line_ends", "# Title\r\n\r\nOne\r\ntwo\r\n", "Title", {"P:One two"}, {}},
    {"indented_code_keeps_its_lines",
     "# T\n\n    a = 1\n      b = 2\n\n    c = 3\nAfter.\n",
     "T",
     {"C:a = 1\n  b = 2\n\nc = 3", "P:After."},
     {}},
    {"indented_line_after_a_paragraph_goes_on_with_it", "# T\n\nText\n    more\n", "T", {"P:Text more"}, {}},
    {"fenced_code", "# T\n\n```glsl\nvec3 N;\n\nN = n;\n```\nText\n", "T", {"C:vec3 N;\n\nN = n;", "P:Text"}, {}},
    {"items_and_their_continuations", "# T\n\n- one\n  goes on\n* two\n", "T", {"I:one goes on", "I:two"}, {}},
    {"headings_and_bold",
     "# The **title**\n## What to change\nIn **main()**.\n### Deeper\n",
     "The title",
     {"H:What to change", "P:In main().", "H:Deeper"},
     {}},
    {"hints_are_the_items_of_their_section",
     "# T\n## Hints\n\n- first\n  line\n- second\n## After\n\nText\n",
     "T",
     {"H:After", "P:Text"},
     {"first line", "second"}},
    {"a_hint_takes_the_code_and_paragraphs_after_it",
     "# T\n## hints\n- use\n\n    x = 1\n\n  said so\n",
     "T",
     {},
     {"use\nx = 1\nsaid so"}},
    {"a_hint_may_hold_fenced_code",
     "# T\n## Hints\n- this:\n```\nfrag_colour = c;\n```\n",
     "T",
     {},
     {"this:\nfrag_colour = c;"}},
    {"no_title", "Text first\n# Late\n", "", {"P:Text first", "H:Late"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Table, LessonTextRead, ::testing::ValuesIn(text_cases), case_name<TextCase>);

TEST(LessonText, EveryShippedLessonHasATitleTextAndHints)
{
    std::vector<std::string> problems;
    const std::vector<LessonFolder> lessons = find_lessons(SOURCE_DIR "/lessons", problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    ASSERT_EQ(lessons.size(), 11u);
    for (const LessonFolder& lesson : lessons) {
        std::string markdown;
        ASSERT_TRUE(read_whole_file(lesson_text_file(lesson), markdown)) << lesson.path;
        const LessonText text = read_lesson_text(markdown);
        EXPECT_EQ(lesson.title, text.title) << lesson.path;
        EXPECT_FALSE(text.title.empty()) << lesson.path;
        EXPECT_GE(text.hints.size(), 2u) << lesson.path;
        EXPECT_GE(text.blocks.size(), 4u) << lesson.path;
    }
}

// ---- the lesson folders ----

// A lesson folder under `dir` with every file, or without `missing`.
void make_lesson(const std::string& dir, const std::string& name, const std::string& missing = "")
{
    fs::create_directories(dir + "/" + name);
    for (const char* file : {"lesson.md", "start.vert", "start.frag", "reference.vert", "reference.frag"})
        if (file != missing)
            write_file(dir + "/" + name, file, std::string(file) == "lesson.md" ? "# Title of " + name + "\n" : "");
}

TEST(LessonFolders, FoundByNumberAndTheBadOnesLeftOutWithALine)
{
    TempDir dir;
    make_lesson(dir.path(), "02-second");
    make_lesson(dir.path(), "01-first");
    make_lesson(dir.path(), "10-tenth");
    make_lesson(dir.path(), "03-no-reference", "reference.frag");
    make_lesson(dir.path(), "02-again");
    make_lesson(dir.path(), "04 spaced");
    make_lesson(dir.path(), "05-bad name");
    make_lesson(dir.path(), "00-zero");
    make_lesson(dir.path(), "notes");
    write_file(dir.path(), "06-a-file", "not a folder");
    write_file(dir.path() + "/01-first", "lesson.md", "no title line\n");

    std::vector<std::string> problems;
    const std::vector<LessonFolder> lessons = find_lessons(dir.path(), problems);
    ASSERT_EQ(lessons.size(), 3u);
    EXPECT_EQ(lessons[0].number, 1);
    EXPECT_EQ(lessons[0].title, "01-first");  // no "# " line: the folder's name
    EXPECT_EQ(lessons[1].name, "02-again");   // the first of two 02s, in name order
    EXPECT_EQ(lessons[1].title, "Title of 02-again");
    EXPECT_EQ(lessons[2].number, 10);
    EXPECT_EQ(lessons[2].path, dir.path() + "/10-tenth");
    const std::string d = dir.path() + "/";
    EXPECT_EQ(problems, (std::vector<std::string>{
                            d + "00-zero is numbered 00 (lessons count from 01): it is left out",
                            d + "02-second is lesson 2 too, after " + d + "02-again: it is left out",
                            d + "03-no-reference has no reference.frag: it is left out",
                            d + "04 spaced is not named NN-name: it is left out",
                            d + "05-bad name has a character other than letters, digits, '-' and '_' in its "
                                "name: it is left out",
                        }));
    EXPECT_EQ(lesson_numbered(lessons, 10), &lessons[2]);
    EXPECT_EQ(lesson_numbered(lessons, 3), nullptr);
}

TEST(LessonFolders, AFolderThatCannotBeReadIsOneLine)
{
    std::vector<std::string> problems;
    EXPECT_TRUE(find_lessons("/nonexistent/lessons", problems).empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("/nonexistent/lessons cannot be read: ", 0), 0u) << problems[0];
}

// ---- the working folder ----

// A repository's layout in a temporary folder: its pair, a lesson, and build/.
struct Layout {
    TempDir dir;
    LessonFolder lesson;
    std::string repository[2];
    std::string work_root;
    Layout()
    {
        write_file(dir.path(), "lighting.vert", "the repository's vertex shader");
        write_file(dir.path(), "lighting.frag", "the repository's fragment shader");
        repository[0] = dir.file("lighting.vert");
        repository[1] = dir.file("lighting.frag");
        fs::create_directories(dir.file("lessons/03-diffuse"));
        write_file(dir.file("lessons/03-diffuse"), "start.vert", "start vertex");
        write_file(dir.file("lessons/03-diffuse"), "start.frag", "start fragment");
        lesson = {3, "03-diffuse", dir.file("lessons/03-diffuse"), "Diffuse light"};
        work_root = dir.file("build/lesson-work");
    }
    bool prepare(WorkFolder& folder, std::string& said) const
    {
        return prepare_work_folder(lesson, work_root, repository, folder, said);
    }
};

TEST(WorkFolder, FirstStartCopiesTheStartingPairAndASecondKeepsTheLearnersWork)
{
    const Layout layout;
    WorkFolder folder;
    std::string said;
    ASSERT_TRUE(layout.prepare(folder, said)) << said;
    EXPECT_EQ(folder.path, layout.work_root + "/03-diffuse");
    EXPECT_EQ(folder.shaders[0], folder.path + "/lighting.vert");
    EXPECT_EQ(folder.shaders[1], folder.path + "/lighting.frag");
    EXPECT_EQ(said, "Lesson 3: your files are " + folder.path + "/lighting.vert and lighting.frag, the lesson's start");
    EXPECT_EQ(read_file(folder.shaders[0]), "start vertex");
    EXPECT_EQ(read_file(folder.shaders[1]), "start fragment");

    write_file(folder.path, "lighting.frag", "the learner's work");
    ASSERT_TRUE(layout.prepare(folder, said)) << said;
    EXPECT_EQ(said.rfind("Lesson 3: keeping your work in " + folder.path, 0), 0u) << said;
    EXPECT_EQ(read_file(folder.shaders[1]), "the learner's work");

    fs::remove(folder.shaders[0]);
    ASSERT_TRUE(layout.prepare(folder, said)) << said;
    EXPECT_EQ(said, "Lesson 3: keeping your lighting.frag in " + folder.path +
                        "; lighting.vert is the lesson's start again (it was missing)");
    EXPECT_EQ(read_file(folder.shaders[0]), "start vertex");
    EXPECT_EQ(read_file(folder.shaders[1]), "the learner's work");
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.path), fs::directory_iterator()).size(), 2u)
        << "nothing but the pair (no temporary file) is left";

    EXPECT_EQ(read_file(layout.repository[0]), "the repository's vertex shader");
    EXPECT_EQ(read_file(layout.repository[1]), "the repository's fragment shader");
}

struct LinkCase {
    std::string name;
    bool (*link)(const Layout& layout);  // made before the start; false where the system cannot
    std::string said;                    // how the refusal's line ends
};

class WorkFolderRefused : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WorkFolderRefused, AndTheRepositorysPairIsLeftAsItWas)
{
    const Layout layout;
    if (!GetParam().link(layout))
        GTEST_SKIP() << "this system makes no symbolic links for this user";
    WorkFolder folder;
    std::string said;
    EXPECT_FALSE(layout.prepare(folder, said));
    EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
    EXPECT_EQ(read_file(layout.repository[0]), "the repository's vertex shader");
    EXPECT_EQ(read_file(layout.repository[1]), "the repository's fragment shader");
}

const LinkCase link_cases[] = {
    {"folder_linked_to_the_repository",
     [](const Layout& l) {
         std::error_code error;
         fs::create_directories(l.work_root);
         fs::create_directory_symlink(l.dir.path(), l.work_root + "/03-diffuse", error);
         return !error;
     },
     "(a link to them): a lesson never writes over those; remove it and start the lesson again"},
    {"fragment_shader_linked_to_the_repositorys",
     [](const Layout& l) {
         std::error_code error;
         fs::create_directories(l.work_root + "/03-diffuse");
         fs::create_symlink(l.repository[1], l.work_root + "/03-diffuse/lighting.frag", error);
         return !error;
     },
     "(a link to them): a lesson never writes over those; remove it and start the lesson again"},
    {"a_folder_in_the_shaders_place",
     [](const Layout& l) { return fs::create_directories(l.work_root + "/03-diffuse/lighting.vert"); },
     "/03-diffuse/lighting.vert is not a file: remove it and start the lesson again"},
    {"a_file_in_the_folders_place",
     [](const Layout& l) {
         fs::create_directories(l.work_root);
         return write_file(l.work_root + "/03-diffuse", "");
     },
     "/03-diffuse cannot be made: "},
};
INSTANTIATE_TEST_SUITE_P(Table, WorkFolderRefused, ::testing::ValuesIn(link_cases), case_name<LinkCase>);

TEST(WorkFolder, APassIsOneWholeLine)
{
    const Layout layout;
    WorkFolder folder;
    std::string said, error;
    ASSERT_TRUE(layout.prepare(folder, said)) << said;
    ASSERT_TRUE(note_pass(folder, layout.lesson, "2025-06-01 14:03", error)) << error;
    ASSERT_TRUE(note_pass(folder, layout.lesson, "2025-06-02 09:30", error)) << error;
    EXPECT_EQ(read_file(folder.passed),
              "Lesson 3, Diffuse light: passed on 2025-06-02 09:30, every view as the reference draws it\n");
}

TEST(WholeFile, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(write_whole_file(dir.file("file.txt"), "first", error)) << error;
    ASSERT_TRUE(write_whole_file(dir.file("file.txt"), "second", error)) << error;
    EXPECT_EQ(read_file(dir.file("file.txt")), "second");

    fs::create_directory(dir.file("folder"));
    EXPECT_FALSE(write_whole_file(dir.file("folder"), "over a folder", error));
    EXPECT_EQ(error.rfind(dir.file("folder") + ": cannot be written: ", 0), 0u) << error;
    EXPECT_FALSE(write_whole_file(dir.file("missing/file.txt"), "nowhere", error));
    EXPECT_EQ(error.rfind(dir.file("missing/file.txt") + ": cannot be written: ", 0), 0u) << error;
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.path()), fs::directory_iterator()).size(), 2u);
    EXPECT_TRUE(fs::is_empty(dir.file("folder")));

    std::string text;
    EXPECT_FALSE(read_whole_file(dir.file("folder"), text));
    EXPECT_FALSE(read_whole_file(dir.file("missing.txt"), text));
}

// ---- the command line ----

struct CommandCase {
    std::string name;
    std::vector<const char*> args;  // after the program's name
    LabMode mode;
    int lesson;
    std::string dir, error;  // error: empty when the line reads
    LabWatch watch = LabWatch::Both;
};

class LabCommandRead : public ::testing::TestWithParam<CommandCase> {};

TEST_P(LabCommandRead, AsItSays)
{
    const CommandCase& c = GetParam();
    std::vector<const char*> argv = {"spotscene_lab"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    LabCommand command;
    command.lesson = 77;
    std::string error;
    EXPECT_EQ(read_lab_command(static_cast<int>(argv.size()), argv.data(), command, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    if (!c.error.empty())
        return;
    EXPECT_EQ(command.mode, c.mode);
    EXPECT_EQ(command.lesson, c.lesson);
    EXPECT_EQ(command.dir, c.dir);
    EXPECT_EQ(command.watch, c.watch);
}

const CommandCase command_cases[] = {
    {"none", {}, LabMode::Workbench, 0, "", ""},
    {"lesson", {"--lesson", "3"}, LabMode::Lesson, 3, "", ""},
    {"lesson_with_its_zero", {"--lesson", "03"}, LabMode::Lesson, 3, "", ""},
    {"lesson_99", {"--lesson", "99"}, LabMode::Lesson, 99, "", ""},
    {"check", {"--check-lesson", "11", "class/alice"}, LabMode::CheckLesson, 11, "class/alice", ""},
    {"list", {"--lessons"}, LabMode::ListLessons, 0, "", ""},
    {"help", {"--help"}, LabMode::Help, 0, "", ""},
    {"lesson_0", {"--lesson", "0"}, LabMode::Workbench, 0, "", "a lesson's number is 1 to 99, not \"0\""},
    {"lesson_100", {"--lesson", "100"}, LabMode::Workbench, 0, "", "a lesson's number is 1 to 99, not \"100\""},
    {"lesson_negative", {"--lesson", "-3"}, LabMode::Workbench, 0, "", "a lesson's number is 1 to 99, not \"-3\""},
    {"lesson_word", {"--lesson", "three"}, LabMode::Workbench, 0, "", "a lesson's number is 1 to 99, not \"three\""},
    {"lesson_empty", {"--lesson", ""}, LabMode::Workbench, 0, "", "a lesson's number is 1 to 99, not \"\""},
    {"lesson_without_number", {"--lesson"}, LabMode::Workbench, 0, "", "--lesson takes a lesson's number"},
    {"check_without_folder",
     {"--check-lesson", "3"},
     LabMode::Workbench,
     0,
     "",
     "--check-lesson takes a lesson's number and a folder"},
    {"check_bad_number",
     {"--check-lesson", "3x", "dir"},
     LabMode::Workbench,
     0,
     "",
     "a lesson's number is 1 to 99, not \"3x\""},
    {"list_with_more", {"--lessons", "3"}, LabMode::Workbench, 0, "", "unknown arguments, starting --lessons"},
    {"unknown", {"lighting.frag"}, LabMode::Workbench, 0, "", "unknown arguments, starting lighting.frag"},
    // How the files are watched, anywhere on the line of the lab's window.
    {"watch_looks", {"--watch=looks"}, LabMode::Workbench, 0, "", "", LabWatch::Looks},
    {"watch_notices", {"--watch=notices"}, LabMode::Workbench, 0, "", "", LabWatch::Notices},
    {"watch_before_a_lesson", {"--watch=looks", "--lesson", "3"}, LabMode::Lesson, 3, "", "", LabWatch::Looks},
    {"watch_after_a_lesson", {"--lesson", "3", "--watch=notices"}, LabMode::Lesson, 3, "", "", LabWatch::Notices},
    {"watch_of_another_way",
     {"--watch=often"},
     LabMode::Workbench,
     0,
     "",
     "--watch= takes looks or notices, not \"often\""},
    {"watch_of_no_way", {"--watch="}, LabMode::Workbench, 0, "", "--watch= takes looks or notices, not \"\""},
    {"watch_without_its_way", {"--watch"}, LabMode::Workbench, 0, "", "unknown arguments, starting --watch"},
    {"watch_twice", {"--watch=looks", "--watch=looks"}, LabMode::Workbench, 0, "", "--watch= is given once"},
    {"watch_while_checking",
     {"--check-lesson", "3", "dir", "--watch=looks"},
     LabMode::Workbench,
     0,
     "",
     "--watch= is for the lab's window: the workbench or --lesson"},
    {"watch_while_listing",
     {"--watch=notices", "--lessons"},
     LabMode::Workbench,
     0,
     "",
     "--watch= is for the lab's window: the workbench or --lesson"},
    {"watch_with_a_lesson_without_number",
     {"--lesson", "--watch=looks"},
     LabMode::Workbench,
     0,
     "",
     "--lesson takes a lesson's number"},
};
INSTANTIATE_TEST_SUITE_P(Table, LabCommandRead, ::testing::ValuesIn(command_cases), case_name<CommandCase>);

// The working directory for one test, put back after it.
struct InDirectory {
    fs::path before = fs::current_path();
    explicit InDirectory(const std::string& dir) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(before); }
};

TEST(LabCommand, WithoutLessonsBesideItTheLabWorksFromItsOwnFolder)
{
    TempDir top;  // a repository's top: lessons/ and build/spotscene_lab
    fs::create_directories(top.file("lessons"));
    fs::create_directories(top.file("build"));
    fs::create_directories(top.file("class/alice"));
    const InDirectory in(top.path());
    LabCommand command;
    command.dir = "class/alice";
    work_where_the_lessons_are("build/spotscene_lab", command);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), top.file("build")));
    EXPECT_TRUE(fs::path(command.dir).is_absolute()) << command.dir;
    EXPECT_TRUE(fs::equivalent(command.dir, top.file("class/alice")));

    // From build/ itself, or by a name without a folder, it stays where it is.
    command.dir = "class/alice";
    work_where_the_lessons_are("./spotscene_lab", command);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), top.file("build")));
    EXPECT_EQ(command.dir, "class/alice");
    fs::current_path(top.path());
    work_where_the_lessons_are("spotscene_lab", command);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), top.path()));
}

// ---- pictures compared ----

constexpr int kSide = 100;  // pixels of the test pictures: 10,000 in all

Picture filled(std::uint8_t r, std::uint8_t g, std::uint8_t b, int side = kSide)
{
    Picture p;
    p.width = p.height = side;
    for (int i = 0; i < side * side; ++i)
        p.rgb.insert(p.rgb.end(), {r, g, b});
    return p;
}

void set(Picture& p, int pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    p.rgb[static_cast<size_t>(pixel) * 3] = r;
    p.rgb[static_cast<size_t>(pixel) * 3 + 1] = g;
    p.rgb[static_cast<size_t>(pixel) * 3 + 2] = b;
}

TEST(PictureDiff, ADifferenceBeyondThreeIn255CountsInAnyChannel)
{
    const Picture reference = filled(100, 100, 100);
    for (int channel = 0; channel < 3; ++channel) {
        for (int by : {-4, -3, 3, 4}) {
            Picture learner = reference;
            learner.rgb[static_cast<size_t>(channel)] = static_cast<std::uint8_t>(100 + by);
            const PictureDifference d = compare_pictures(learner, reference, Picture());
            EXPECT_EQ(d.differing, std::abs(by) > 3 ? 1 : 0) << "channel " << channel << " off by " << by;
            EXPECT_EQ(d.pixels, kSide * kSide);
        }
    }
    EXPECT_EQ(compare_pictures(filled(0, 0, 0, 10), reference, Picture()).differing, kSide * kSide)
        << "a picture of another size differs everywhere";
}

TEST(PictureDiff, AViewPassesWithAtMostOnePixelIn10000)
{
    PictureDifference d;
    d.pixels = 307200;
    d.differing = 30;
    EXPECT_TRUE(view_passes(d));
    EXPECT_EQ(describe_view(2, 6, d), "view 2 of 6 passed");
    d.differing = 31;
    EXPECT_FALSE(view_passes(d));
    EXPECT_EQ(describe_view(2, 6, d), "view 2 of 6 differs on 0.01 % of its pixels");
    d.differing = 6451;
    d.where = "the spot lights' edges";
    EXPECT_EQ(describe_view(4, 6, d), "view 4 of 6 differs on 2.1 % of its pixels (the spot lights' edges)");
    d.differing = 307200;
    EXPECT_EQ(describe_view(1, 6, d), "view 1 of 6 differs on 100.0 % of its pixels (the spot lights' edges)");
}

// Labels: the left half the wooden base, the right half the red cube; `regions` on
// the pixels from `first` to `last`.
Picture labelled(int first, int last, int regions)
{
    Picture labels = filled(102, 102, 102);  // the clear colour: the background
    for (int p = 0; p < kSide * kSide; ++p)
        if (p % kSide < kSide / 2 || p >= kSide * kSide / 2)
            set(labels, p, p % kSide < kSide / 2 ? 1 : 2,
                static_cast<std::uint8_t>(p >= first && p <= last ? regions : 0), 0);
    return labels;
}

struct WhereCase {
    std::string name;
    Picture labels;
    std::vector<std::pair<int, int>> differing;  // runs of differing pixels, first to last
    std::string where;
};

class PictureDiffWhere : public ::testing::TestWithParam<WhereCase> {};

TEST_P(PictureDiffWhere, IsNamedOnlyWhereTheLabelsSaySo)
{
    const WhereCase& c = GetParam();
    const Picture reference = filled(50, 50, 50);
    Picture learner = reference;
    std::int64_t count = 0;
    for (const auto& run : c.differing)
        for (int p = run.first; p <= run.second; ++p, ++count)
            set(learner, p, 200, 50, 50);
    const PictureDifference d = compare_pictures(learner, reference, c.labels);
    EXPECT_EQ(d.differing, count);
    EXPECT_EQ(d.where, c.where);
}

// Row r is pixels r * 100 to r * 100 + 99; columns 0 to 49 are the base.
const WhereCase where_cases[] = {
    // The base's columns of rows 0 to 9 are at a spot light's edge; the differences lie there.
    {"spot_edges", labelled(0, 999, SpotEdge | SpotCone), {{0, 39}, {100, 139}, {200, 239}}, "the spot lights' edges"},
    {"the_highlights_are_more_particular_than_the_cone",
     labelled(0, 999, Highlight | SpotCone),
     {{0, 39}, {100, 139}},
     "the highlights"},
    {"inside_the_cones",
     labelled(0, 1999, SpotCone),
     {{0, 39}, {100, 139}, {1200, 1209}},
     "inside the spot lights' cones"},
    {"turned_away", labelled(0, 999, TurnedAway), {{0, 39}, {100, 139}}, "the sides turned away from a light"},
    // 50 differing pixels, 30 of them in the region: 6/10 names it.
    {"six_tenths_in_the_region", labelled(0, 999, SpotCone), {{0, 29}, {5000, 5019}}, "inside the spot lights' cones"},
    {"under_six_tenths_on_the_objects",
     labelled(0, 999, SpotCone),
     {{0, 28}, {5050, 5070}},
     "the wooden base and the red cube"},
    // The whole red cube lies in the region: a difference all over it is the cube's.
    {"the_region_covers_the_object", labelled(5000, 9999, SpotCone), {{5050, 5099}, {6050, 6099}}, "the red cube"},
    {"the_background", labelled(0, 0, 0), {{60, 99}, {160, 199}}, "the background"},
    {"three_places",
     labelled(0, 0, 0),
     {{0, 29}, {60, 89}, {5060, 5089}},
     "the background, the wooden base and the red cube"},
    {"no_labels_no_place", Picture(), {{0, 99}}, ""},
    {"nothing_differs", labelled(0, 999, SpotCone), {}, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, PictureDiffWhere, ::testing::ValuesIn(where_cases), case_name<WhereCase>);

TEST(PictureDiff, TheHeatMapIsDimGreyWhereThePicturesMatchYellowToRedWhereNot)
{
    const Picture reference = filled(200, 100, 50);
    Picture learner = reference;
    set(learner, 1, 203, 100, 50);   // within the tolerance
    set(learner, 2, 204, 100, 50);   // just beyond
    set(learner, 3, 200, 100, 250);  // far beyond
    const Picture heat = heat_map(learner, reference);
    ASSERT_EQ(heat.rgb.size(), reference.rgb.size());
    const auto at = [&](int p) { return std::vector<int>(heat.rgb.begin() + p * 3, heat.rgb.begin() + p * 3 + 3); };
    // Luma (299 * 200 + 587 * 100 + 114 * 50) / 1000 = 124, dimmed to 24 + 124 * 2 / 5.
    EXPECT_EQ(at(0), (std::vector<int>{73, 73, 73}));
    EXPECT_EQ(at(1), (std::vector<int>{74, 74, 74}));
    EXPECT_EQ(at(2), (std::vector<int>{255, 226, 0}));
    EXPECT_EQ(at(3), (std::vector<int>{255, 0, 0}));
}

TEST(RegionLabels, TheShadersDefinesAreTheBitsAndLevels)
{
    EXPECT_EQ(region_label_defines(),
              "#define LABEL_SPOT_EDGE 1\n#define LABEL_SPOT_CONE 2\n#define LABEL_HIGHLIGHT 4\n"
              "#define LABEL_TURNED_AWAY 8\n#define LABEL_EDGE_DEGREES 1.500000\n"
              "#define LABEL_HIGHLIGHT_LEVEL 0.125000\n");
}

}  // namespace
