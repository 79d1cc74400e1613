// make_models, run as a process: its command line as the other tools have it (--help,
// a usage error with status 1, a checked triangle count) and a small mesh written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_files.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// Each test starts the program through run_tool and judges it by its exit status, its two output
// streams and the files it leaves in a temporary directory. The usage text is held here once, so
// that the help test and the usage-error tests expect the same wording. Refused command lines are
// rows of a table run by one parameterised test, while the format test takes its names from the
// help output itself.
const std::string kUsageLine =
    "usage: make_models DIR | make_models --mesh TRIANGLES [--exporter | --format NAME] FILE";
const std::string kUsage = kUsageLine + " (--help explains)";

struct BadLine {
    const char* name;
    std::vector<std::string> args;  // "{FILE}" stands for a file in a new directory
    std::string problem;            // the first line on standard error
};

// The rows for 0 and 100000001 lie one step outside each end of this range.
const std::string kCount = "make_models: --mesh needs a whole number of triangles from 1 to 100000000";

const BadLine kBadLines[] = {
    {"NoArguments", {}, "make_models: needs DIR, or --mesh"},
    {"TwoDirectories", {"a", "b"}, "make_models: needs DIR, or --mesh"},
    {"MeshWithoutFile", {"--mesh", "100"}, "make_models: --mesh needs TRIANGLES and FILE"},
    {"UnknownMeshOption", {"--mesh", "100", "--flat", "{FILE}"}, "make_models: unknown option"},
    {"UnknownMeshOptionWithValue", {"--mesh", "100", "--flat", "yes", "{FILE}"}, "make_models: unknown option"},
    {"UnknownFormat",
     {"--mesh", "100", "--format", "nine_decimals", "{FILE}"},
     "make_models: --format needs one of the formats --help lists"},
    {"CountNotANumber", {"--mesh", "many", "{FILE}"}, kCount},
    {"CountWithTrailingText", {"--mesh", "100k", "{FILE}"}, kCount},
    {"CountZero", {"--mesh", "0", "{FILE}"}, kCount},
    {"CountNegative", {"--mesh", "-5", "{FILE}"}, kCount},
    {"CountTooLarge", {"--mesh", "100000001", "{FILE}"}, kCount},
    {"CountBeyondLong", {"--mesh", "99999999999999999999999", "{FILE}"}, kCount},
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsAUsageErrorAndWritesNothing)
{
    const TempDir dir;
    std::vector<std::string> args = GetParam().args;
    // The row is const, so the placeholder is filled in on a copy, with a path inside this test's
    // own directory.
    for (std::string& arg : args)
        arg = replace_all(arg, "{FILE}", dir.file("mesh.obj"));
    const ToolRun run = run_tool(MAKE_MODELS, args, false);
    EXPECT_EQ(run.status, 1);
    // Comparing whole vectors allows exactly two lines, so any further diagnostic fails the test.
    EXPECT_EQ(lines_of(run.err), (std::vector<std::string>{GetParam().problem, kUsage}));
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// GoogleTest builds test names from this, so each row's name must be unique and hold only letters,
// digits or underscores.
std::string line_name(const ::testing::TestParamInfo<BadLine>& line) { return line.param.name; }

INSTANTIATE_TEST_SUITE_P(Lines, BadCommandLine, ::testing::ValuesIn(kBadLines), line_name);

TEST(MakeModels, MeshOfAFewTrianglesSaysItsCountFirst)
{
    const TempDir dir;
    const ToolRun run = run_tool(MAKE_MODELS, {"--mesh", "8", dir.file("mesh.obj")}, false);
    // Stops here on failure, before reading a file that may not exist, and shows what the tool
    // reported.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(read_file(dir.file("mesh.obj")));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "# benchmark grid, 8 triangles");
}

TEST(MakeModels, UnwritableFileIsOneLine)
{
    const TempDir dir;
    // The parent directory is never created, so opening the file fails. This is no usage error:
    // the status is also 1, but no usage line follows.
    const std::string file = dir.file("missing/mesh.obj");
    const ToolRun run = run_tool(MAKE_MODELS, {"--mesh", "8", file}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_of(run.err),
              (std::vector<std::string>{"make_models: cannot write " + file + ": No such file or directory"}));
}

// Each format the help names writes its mesh.
TEST(MakeModels, EveryFormatTheHelpNamesWritesAMesh)
{
    const std::vector<std::string> help = lines_of(run_tool(MAKE_MODELS, {"--help"}, false).out);
    const auto named = std::find_if(help.begin(), help.end(), [](const std::string& line) {
        return line.find("NAME one of:") != std::string::npos;
    });
    // Without this stop, named + 1 below would step past the end.
    ASSERT_NE(named, help.end());
    int formats = 0;
    // rfind from position 0 tests only the start of the line, so the list ends at the first line
    // not indented by three spaces.
    for (auto line = named + 1; line != help.end() && line->rfind("   ", 0) == 0; ++line, ++formats) {
        const std::string name = line->substr(line->find_first_not_of(' '));
        // A fresh directory for each format keeps an earlier mesh from passing for this one.
        const TempDir dir;
        const ToolRun run = run_tool(MAKE_MODELS, {"--mesh", "8", "--format", name, dir.file("mesh.obj")}, false);
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(lines_of(read_file(dir.file("mesh.obj"))).at(0).rfind("# benchmark grid, 8 triangles", 0), 0u)
            << name;
    }
    // A loop that found no names would otherwise pass without checking anything.
    EXPECT_GE(formats, 2);
}

TEST(MakeModelsHelp, SaysHowToUseIt)
{
    const ToolRun run = run_tool(MAKE_MODELS, {"--help"}, false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines_of(run.out).at(0), kUsageLine);
    EXPECT_TRUE(run.err.empty());
}

}  // namespace
