// What a reload of the lab's shader pair decides (shader_decision.h), from the files as
// read, their screening, what the reload kept from the last build, and what building
// finds: one table, no GL. The lab's X-driven tests (lab_test.cpp) drive the same cases through a real
// window for the wiring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_watch.h"
#include "frame_budget.h"
#include "report.h"
#include "shader_contract.h"
#include "shader_decision.h"
#include "temp_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// One file as the reload read it: its text, or what its path is instead and why, and
// how long it has been seen empty.
struct File {
    bool read;
    FileKind kind;
    std::string text;
    const char* why;
    double empty_seconds;
};
File text(const std::string& t) { return {true, FileKind::Regular, t, "", 0.0}; }
File not_read(FileKind kind, const char* why = "") { return {false, kind, "", why, 0.0}; }
File empty_for(double seconds) { return {true, FileKind::Regular, "", "", seconds}; }

const char* const kVert = "../lighting.vert";
const char* const kFrag = "../lighting.frag";

const LabReport kClean = {};
const LabReport kFailed = {true,
                           "The shaders do not build: the last good program still draws",
                           {"../lighting.frag:3: fragment shader: error: syntax error"}};
const LabReport kFragGone = {true, "../lighting.frag is gone: the last good program still draws", {}};
const LabReport kFragUnreadable = {
    true, "../lighting.frag cannot be read (Permission denied): the last good program still draws", {}};
const LabReport kFragUnreadableAtTheStart = {
    true, "../lighting.frag cannot be read (Permission denied): nothing is drawn until it is fixed", {}};
const std::vector<std::string> kCompilerSays = {"../lighting.frag:3: fragment shader: error: syntax error",
                                                "link: error: not compiled"};

// Texts no driver should be handed (the screening's own cases are glsl_source_test's),
// and the line the banner gives each.
const std::string kDividesByZero = "#version 410 core\n#if 1 / 0\n#endif\nvoid main() {}\n";
const char* const kDividesByZeroSays =
    "../lighting.frag:2: fragment shader: #if 1 / 0 divides by zero: undefined arithmetic, which a driver's "
    "preprocessor may crash on\n    2 | #if 1 / 0";
const std::string kByteOrderMark = "\xEF\xBB\xBF#version 410 core\nvoid main() {}\n";
const char* const kByteOrderMarkSays =
    "../lighting.vert:1: vertex shader: the file begins with a UTF-8 byte-order mark, which GLSL does not allow (a "
    "driver reports an unexpected token at the #version): save it without one\n    1 | \xEF\xBB\xBF#version 410 core";
const LabReport kFragRefused = {
    true,
    "../lighting.frag is refused before the driver sees it: the last good program still draws",
    {kDividesByZeroSays}};
const LabReport kFragEmpty = {true, "../lighting.frag is empty: the last good program still draws", {}};

// A fragment shader whose second line declares a misspelt uniform.
const char* const kMisspelt = "#version 410 core\nuniform vec3 EyePositon;\nvoid main() {}\n";

// What building the pair finds.
enum class Build { Links, LinksWithWarnings, BreaksTheContract, BreaksItOnALine, DoesNotCompile, RunsAway };

// A finding about `name`, declared on `line` of `stage` (-1: not declared).
ContractFinding finding(ContractGrade grade, const char* text, const char* name, int stage = -1, int line = 0)
{
    return {grade, text, ContractKind::Uniform, name, stage, line};
}

// The trial of a loop that never ends on llvmpipe, which caps it: twice 71 ms at the
// first share of the window, 12 ms of it the plainest program's, after a quick first
// draw.
TrialVerdict runaway_trial()
{
    TrialBaselines baselines;
    return run_trial(
        [](const TrialShape& shape, bool plainest) {
            return TrialDraw{shape, plainest ? 0.012 : shape.across == 8 ? 0.071 : 0.004, true};
        },
        baselines, 640, 480, TrialOf::NewProgram);
}

PairBuild built(Build b)
{
    switch (b) {
        case Build::Links:
            return {true, {}, {}, {}};
        case Build::LinksWithWarnings:
            return {true,
                    {},
                    {finding(ContractGrade::Warning, "uniform time is never set by the viewer, so it is 0", "time"),
                     finding(ContractGrade::Note, "uniform EyePosition is not used (or not declared): no highlights",
                             "EyePosition")},
                    {}};
        case Build::BreaksTheContract:
            return {true,
                    {},
                    {finding(ContractGrade::Error, "block LightBuffer is declared shared", "LightBuffer"),
                     finding(ContractGrade::Warning, "uniform time is never set by the viewer, so it is 0", "time")},
                    {}};
        case Build::BreaksItOnALine:
            return {true,
                    {},
                    {finding(ContractGrade::Error, "uniform EyePositon is never set; did you mean EyePosition?",
                             "EyePositon", 1, 2)},
                    {}};
        case Build::RunsAway:
            return {true, {}, {}, runaway_trial()};
        case Build::DoesNotCompile:
            break;
    }
    return {false, kCompilerSays, {}, {}};
}

// What a reload is given: the two files, F5 (or the start), whether a program draws.
struct Given {
    File vertex, fragment;
    bool forced, drawing;
};
// What it kept from the reload before, the banner's report now, and what a build finds.
struct Before {
    const char* built[2];
    LabReport last_build;  // what the build of `built` reported
    LabReport shown;
    Build build;
};
struct Then {
    ShaderOutcome outcome;
    bool builds;
    LabReport report;
};

struct Case {
    const char* name;
    Given given;
    Before before;
    Then then;
};

const Case kCases[] = {
    // A file that cannot be read: nothing built, the banner names it and says why.
    {"vertex_gone",
     {not_read(FileKind::Missing), text("f"), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable, false, {true, "../lighting.vert is gone: the last good program still draws", {}}}},
    {"fragment_a_fifo_at_the_start",
     {text("v"), not_read(FileKind::Fifo), true, false},
     {{"", ""}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable,
      false,
      {true, "../lighting.frag is a FIFO, not a shader file: nothing is drawn until it is fixed", {}}}},
    {"fragment_a_directory",
     {text("v"), not_read(FileKind::Directory), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable,
      false,
      {true, "../lighting.frag is a directory, not a shader file: the last good program still draws", {}}}},
    {"fragment_unreadable",
     {text("v"), not_read(FileKind::Regular), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable,
      false,
      {true, "../lighting.frag cannot be read: the last good program still draws", {}}}},
    {"fragment_unreadable_says_why",
     {text("v"), not_read(FileKind::Regular, "Permission denied"), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable,
      false,
      {true, "../lighting.frag cannot be read (Permission denied): the last good program still draws", {}}}},
    {"fragment_too_large",
     {text("v"), not_read(FileKind::Regular, "larger than 67108864 bytes"), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable,
      false,
      {true, "../lighting.frag cannot be read (larger than 67108864 bytes): the last good program still draws", {}}}},
    {"vertex_in_a_folder_without_permission",
     {not_read(FileKind::Unreachable, "Permission denied"), text("f"), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable,
      false,
      {true, "../lighting.vert cannot be looked at (Permission denied): the last good program still draws", {}}}},
    // Tried again while it stays unreadable: the banner already says it, so nothing is
    // said again; once it reads as it was built, that build's report is back.
    {"still_without_permission_is_said_once",
     {text("v"), not_read(FileKind::Regular, "Permission denied"), false, true},
     {{"v", "f"}, kClean, kFragUnreadable, Build::Links},
     {ShaderOutcome::Unchanged, false, kFragUnreadable}},
    {"f5_while_still_without_permission_nothing_is_drawn",
     {text("v"), not_read(FileKind::Regular, "Permission denied"), true, false},
     {{"", ""}, kClean, kFragUnreadableAtTheStart, Build::Links},
     {ShaderOutcome::Unchanged, false, kFragUnreadableAtTheStart}},
    {"unreadable_for_another_reason_is_said_anew",
     {text("v"), not_read(FileKind::Missing), false, true},
     {{"v", "f"}, kClean, kFragUnreadable, Build::Links},
     {ShaderOutcome::Unreadable, false, kFragGone}},
    {"readable_again_as_built",
     {text("v"), text("f"), false, true},
     {{"v", "f"}, kClean, kFragUnreadable, Build::Links},
     {ShaderOutcome::BackAsBuilt, false, kClean}},
    {"readable_again_with_a_new_text",
     {text("v"), text("f4"), false, true},
     {{"v", "f"}, kClean, kFragUnreadable, Build::Links},
     {ShaderOutcome::Swapped, true, kClean}},
    {"both_gone_names_the_vertex_shader",
     {not_read(FileKind::Missing), not_read(FileKind::Missing), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable, false, {true, "../lighting.vert is gone: the last good program still draws", {}}}},

    // The texts last built: built again only on F5.
    {"unchanged_after_a_good_build",
     {text("v"), text("f"), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unchanged, false, kClean}},
    {"a_failed_pair_is_not_built_again",
     {text("v"), text("f2"), false, true},
     {{"v", "f2"}, kFailed, kFailed, Build::Links},
     {ShaderOutcome::Unchanged, false, kFailed}},
    {"back_as_built_after_a_good_build",
     {text("v"), text("f"), false, true},
     {{"v", "f"}, kClean, kFragGone, Build::Links},
     {ShaderOutcome::BackAsBuilt, false, kClean}},
    {"back_as_built_after_a_failed_build",
     {text("v"), text("f2"), false, true},
     {{"v", "f2"}, kFailed, kFragGone, Build::Links},
     {ShaderOutcome::BackAsBuilt, false, kFailed}},
    {"forced_builds_the_same_texts_again",
     {text("v"), text("f2"), true, true},
     {{"v", "f2"}, kFailed, kFailed, Build::Links},
     {ShaderOutcome::Swapped, true, kClean}},

    // New texts, built: what the build finds decides.
    {"new_text_that_links",
     {text("v"), text("f3"), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Swapped, true, kClean}},
    {"new_text_with_warnings_and_notes",
     {text("v"), text("f3"), false, true},
     {{"v", "f"}, kClean, kClean, Build::LinksWithWarnings},
     {ShaderOutcome::Swapped,
      true,
      {false,
       "The new program draws, with what the contract check found",
       {"contract: warning: uniform time is never set by the viewer, so it is 0",
        "contract: note: uniform EyePosition is not used (or not declared): no highlights"}}}},
    {"new_text_that_does_not_compile",
     {text("v"), text("f3"), false, true},
     {{"v", "f"}, kClean, kClean, Build::DoesNotCompile},
     {ShaderOutcome::BuildFailed,
      true,
      {true, "The shaders do not build: the last good program still draws", kCompilerSays}}},
    {"a_start_that_does_not_compile",
     {text("v"), text("f"), true, false},
     {{"", ""}, kClean, kClean, Build::DoesNotCompile},
     {ShaderOutcome::BuildFailed,
      true,
      {true, "The shaders do not build: nothing is drawn until it is fixed", kCompilerSays}}},
    {"new_text_that_breaks_the_contract",
     {text("v2"), text("f"), false, true},
     {{"v", "f"}, kClean, kClean, Build::BreaksTheContract},
     {ShaderOutcome::ContractBroken,
      true,
      {true,
       "The shaders break the viewer's contract: the last good program still draws",
       {"contract: error: block LightBuffer is declared shared",
        "contract: warning: uniform time is never set by the viewer, so it is 0"}}}},
    // A text no driver should be handed: nothing built, nothing kept as built.
    {"fragment_refused",
     {text("v"), text(kDividesByZero), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Refused, false, kFragRefused}},
    {"vertex_refused_at_the_start",
     {text(kByteOrderMark), text("f"), true, false},
     {{"", ""}, kClean, kClean, Build::Links},
     {ShaderOutcome::Refused,
      false,
      {true,
       "../lighting.vert is refused before the driver sees it: nothing is drawn until it is fixed",
       {kByteOrderMarkSays}}}},
    {"refused_on_f5_too",
     {text("v"), text(kDividesByZero), true, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Refused, false, kFragRefused}},
    {"refused_again_when_saved_again",
     {text("v"), text(kDividesByZero), false, true},
     {{"v", "f"}, kClean, kFragRefused, Build::Links},
     {ShaderOutcome::Refused, false, kFragRefused}},
    {"both_refused_names_the_vertex_shader",
     {text(kByteOrderMark), text(kDividesByZero), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Refused,
      false,
      {true,
       "../lighting.vert is refused before the driver sees it: the last good program still draws",
       {kByteOrderMarkSays}}}},
    {"a_file_that_cannot_be_read_comes_first",
     {not_read(FileKind::Missing), text(kDividesByZero), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unreadable, false, {true, "../lighting.vert is gone: the last good program still draws", {}}}},
    {"a_fixed_pair_after_a_failed_one",
     {text("v"), text("f3"), false, true},
     {{"v", "f2"}, kFailed, kFailed, Build::Links},
     {ShaderOutcome::Swapped, true, kClean}},

    // A contract error names the declaration's file and line, with that line below.
    {"a_contract_error_at_its_declaration",
     {text("v"), text(kMisspelt), false, true},
     {{"v", "f"}, kClean, kClean, Build::BreaksItOnALine},
     {ShaderOutcome::ContractBroken,
      true,
      {true,
       "The shaders break the viewer's contract: the last good program still draws",
       {"../lighting.frag:2: contract: error: uniform EyePositon is never set; did you mean EyePosition?\n"
        "    2 | uniform vec3 EyePositon;"}}}},

    // A program whose trial frame is far over the budget is kept out, with what the
    // trial measured.
    {"a_runaway_loop",
     {text("v"), text("f3"), false, true},
     {{"v", "f"}, kClean, kClean, Build::RunsAway},
     {ShaderOutcome::TooSlow,
      true,
      {true,
       "The new program would take about 8.8 s a frame (a loop that never ends?): the last good program still draws",
       {"a trial draw of 1/150 of the window's pixels (64 patches of 8 x 4 across it) took 71 ms (the faster of "
        "two), 12 ms of it what the lab's plainest program takes there, so a frame of 640 x 480 would take about "
        "8.8 s, over the budget of 250 ms"}}}},
    {"a_runaway_loop_at_the_start",
     {text("v"), text("f"), true, false},
     {{"", ""}, kClean, kClean, Build::RunsAway},
     {ShaderOutcome::TooSlow,
      true,
      {true,
       "The new program would take about 8.8 s a frame (a loop that never ends?): nothing is drawn until it is fixed",
       {"a trial draw of 1/150 of the window's pixels (64 patches of 8 x 4 across it) took 71 ms (the faster of "
        "two), 12 ms of it what the lab's plainest program takes there, so a frame of 640 x 480 would take about "
        "8.8 s, over the budget of 250 ms"}}}},

    // An empty file: nothing is said within the grace (an editor's truncate, then
    // write), then the banner says so once; at the start and on F5 at once.
    {"empty_within_the_grace",
     {text("v"), empty_for(0.75), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Unchanged, false, kClean}},
    {"empty_past_the_grace",
     {text("v"), empty_for(1.0), false, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Empty, false, kFragEmpty}},
    {"empty_and_said_so",
     {text("v"), empty_for(5.0), false, true},
     {{"v", "f"}, kClean, kFragEmpty, Build::Links},
     {ShaderOutcome::Unchanged, false, kFragEmpty}},
    {"empty_vertex_shader_at_the_start",
     {empty_for(0.0), text("f"), true, false},
     {{"", ""}, kClean, kClean, Build::Links},
     {ShaderOutcome::Empty, false, {true, "../lighting.vert is empty: nothing is drawn until it is fixed", {}}}},
    {"empty_on_f5",
     {text("v"), empty_for(0.0), true, true},
     {{"v", "f"}, kClean, kClean, Build::Links},
     {ShaderOutcome::Empty, false, kFragEmpty}},
    {"back_as_built_after_empty",
     {text("v"), text("f"), false, true},
     {{"v", "f"}, kClean, kFragEmpty, Build::Links},
     {ShaderOutcome::BackAsBuilt, false, kClean}},
};

class ShaderReload : public ::testing::TestWithParam<Case> {};

void expect_same(const LabReport& got, const LabReport& want, const std::string& what)
{
    EXPECT_EQ(got.stale, want.stale) << what;
    EXPECT_EQ(got.headline, want.headline) << what;
    EXPECT_EQ(got.lines, want.lines) << what;
}

TEST_P(ShaderReload, DecidesFromTheTextsAndTheBuild)
{
    const Given& c = GetParam().given;
    const Before& before = GetParam().before;
    const Then& then = GetParam().then;
    const ShaderText files[2] = {
        {kVert, "vertex shader", c.vertex.read, c.vertex.kind, c.vertex.text, c.vertex.why, c.vertex.empty_seconds},
        {kFrag, "fragment shader", c.fragment.read, c.fragment.kind, c.fragment.text, c.fragment.why,
         c.fragment.empty_seconds}};
    ShaderMemory memory = {{before.built[0], before.built[1]}, before.last_build};
    int builds = 0;
    std::string built_texts[2];
    const ShaderDecision d =
        decide_shader_reload(files, c.forced, c.drawing, before.shown, memory, [&](const std::string(&texts)[2]) {
            ++builds;
            built_texts[0] = texts[0];
            built_texts[1] = texts[1];
            return built(before.build);
        });

    EXPECT_EQ(d.outcome, then.outcome);
    expect_same(d.report, then.report, "the report");
    EXPECT_EQ(builds, then.builds ? 1 : 0);
    if (then.builds) {
        // The texts read are those built, and the next reload knows them and their report.
        EXPECT_EQ(built_texts[0], c.vertex.text);
        EXPECT_EQ(built_texts[1], c.fragment.text);
        EXPECT_EQ(memory.built[0], c.vertex.text);
        EXPECT_EQ(memory.built[1], c.fragment.text);
        expect_same(memory.last_build, then.report, "the last build");
    } else {
        EXPECT_EQ(memory.built[0], before.built[0]);
        EXPECT_EQ(memory.built[1], before.built[1]);
        expect_same(memory.last_build, before.last_build, "the last build");
    }
}

INSTANTIATE_TEST_SUITE_P(Lab, ShaderReload, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// A broken save and its fix, in order: each reload sees what the one before kept.
TEST(ShaderReloads, ABrokenSaveThenItsFixThenTheSameFixAgain)
{
    ShaderMemory memory;
    LabReport shown;
    int builds = 0;
    Build next = Build::Links;
    const PairBuilder build = [&](const std::string(&)[2]) {
        ++builds;
        return built(next);
    };
    const auto reload = [&](const char* fragment, bool forced, bool drawing) {
        const ShaderText files[2] = {{kVert, "vertex shader", true, FileKind::Regular, "v", "", 0.0},
                                     {kFrag, "fragment shader", true, FileKind::Regular, fragment, "", 0.0}};
        const ShaderDecision d = decide_shader_reload(files, forced, drawing, shown, memory, build);
        shown = d.report;
        return d.outcome;
    };

    EXPECT_EQ(reload("f", true, false), ShaderOutcome::Swapped);  // the start
    next = Build::DoesNotCompile;
    EXPECT_EQ(reload("broken", false, true), ShaderOutcome::BuildFailed);
    EXPECT_EQ(reload("broken", false, true), ShaderOutcome::Unchanged);  // saved again as it was
    EXPECT_EQ(builds, 2);
    next = Build::Links;
    EXPECT_EQ(reload("fixed", false, true), ShaderOutcome::Swapped);
    EXPECT_TRUE(shown.headline.empty()) << shown.headline;
    EXPECT_EQ(reload("fixed", false, true), ShaderOutcome::Unchanged);
    EXPECT_EQ(reload("fixed", true, true), ShaderOutcome::Swapped);  // F5
    EXPECT_EQ(builds, 4);
}

// A refused save is not kept as built: the texts last built put back bring their
// build's report back, without building them again.
TEST(ShaderReloads, ARefusedSaveThenTheBuiltTextsBack)
{
    ShaderMemory memory;
    LabReport shown;
    int builds = 0;
    const PairBuilder build = [&](const std::string(&)[2]) {
        ++builds;
        return built(Build::LinksWithWarnings);
    };
    const auto reload = [&](const std::string& fragment) {
        const ShaderText files[2] = {{kVert, "vertex shader", true, FileKind::Regular, "v", ""},
                                     {kFrag, "fragment shader", true, FileKind::Regular, fragment, ""}};
        const ShaderDecision d = decide_shader_reload(files, false, true, shown, memory, build);
        shown = d.report;
        return d.outcome;
    };

    EXPECT_EQ(reload("f"), ShaderOutcome::Swapped);
    const LabReport warned = shown;
    EXPECT_EQ(reload(kDividesByZero), ShaderOutcome::Refused);
    expect_same(shown, kFragRefused, "the refusal");
    EXPECT_EQ(reload(kDividesByZero), ShaderOutcome::Refused);
    EXPECT_EQ(reload("f"), ShaderOutcome::BackAsBuilt);
    expect_same(shown, warned, "the build's report again");
    EXPECT_EQ(builds, 1);
}

// The files as a reload reads them: every byte of a regular file, a NUL byte kept for
// the screening; what the path is otherwise, found without waiting on a FIFO.
TEST(ShaderFiles, ReadWholeOrSaidWhatTheyAre)
{
    TempDir dir;
    const std::string nul = "#version 410 core\n" + std::string(1, '\0') + "void main() {}\n";
    const std::string path = write_file(dir.path(), "lighting.frag", nul);
    const ShaderText read = read_shader_text(path.c_str(), "fragment shader");
    EXPECT_TRUE(read.read) << read.why;
    EXPECT_EQ(read.text, nul);
    EXPECT_EQ(read.stage, std::string("fragment shader"));
    EXPECT_EQ(driver_refusal(read), path +
                                        ":2: fragment shader: a NUL byte at column 1: a shader is text, and a driver "
                                        "is given only what comes before it\n    2 | \\0void main() {}");

    const std::string missing = dir.file("gone.frag");
    const ShaderText gone = read_shader_text(missing.c_str(), "fragment shader");
    EXPECT_FALSE(gone.read);
    EXPECT_EQ(gone.kind, FileKind::Missing);
    EXPECT_EQ(gone.text, "");

    const ShaderText folder = read_shader_text(dir.path().c_str(), "vertex shader");
    EXPECT_FALSE(folder.read);
    EXPECT_EQ(folder.kind, FileKind::Directory);
#ifndef _WIN32
    const std::string fifo = dir.file("fifo.frag");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const ShaderText pipe = read_shader_text(fifo.c_str(), "fragment shader");
    EXPECT_FALSE(pipe.read);
    EXPECT_EQ(pipe.kind, FileKind::Fifo);
    EXPECT_EQ(pipe.why, "a FIFO, not a regular file");
    // A path that cannot be looked along says the look's reason, not the opening's.
    const std::string loop = dir.file("loop.frag");
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    const ShaderText looped = read_shader_text(loop.c_str(), "fragment shader");
    EXPECT_FALSE(looped.read);
    EXPECT_EQ(looped.kind, FileKind::Unreachable);
    EXPECT_EQ(looped.why, "Too many levels of symbolic links");
#endif
}

}  // namespace
