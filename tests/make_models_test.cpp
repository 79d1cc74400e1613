// make_models, run as a process: its command line as the other tools have it (--help,
// a usage error with status 1, a checked triangle count), a small mesh written, and
// every file written whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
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

// ---- Every file whole or not at all ----

struct LimitCase {
    const char* name;
    std::vector<std::string> args;     // "{DIR}" stands for the directory written into
    long limit;                        // bytes a file may have, a multiple of 512
    std::string failing;               // the file whose write fails
    std::vector<std::string> written;  // the files written whole before it
    bool old_files;                    // every file is there before the run
};

const LimitCase kLimits[] = {
    // The cube is written, the sphere (178 kB) is not, the three after it are not tried.
    {"models_stopped_at_the_sphere", {"{DIR}"}, 64 * 1024, "sphere.obj", {"unitcube.obj"}, true},
    // The cube's 823 bytes fit the C library's buffer: its flush is where the write fails.
    {"models_stopped_at_the_cubes_flush", {"{DIR}"}, 512, "unitcube.obj", {}, true},
    {"models_into_an_empty_folder", {"{DIR}"}, 64 * 1024, "sphere.obj", {"unitcube.obj"}, false},
    {"mesh", {"--mesh", "20000", "{DIR}/mesh.obj"}, 64 * 1024, "mesh.obj", {}, true},
    {"exporter_mesh_after_its_materials",
     {"--mesh", "20000", "--exporter", "{DIR}/mesh.obj"},
     64 * 1024,
     "mesh.obj",
     {"mesh.mtl"},
     true},
};

std::string limit_name(const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; }
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> in_dir(std::vector<std::string> args, const std::string& dir)
{
    for (std::string& arg : args)
        arg = replace_all(arg, "{DIR}", dir);
    return args;
}

// Each file of the directory and what it holds.
std::map<std::string, std::string> files_of(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = read_file(entry.path().string());
    return files;
}

class FileLimit : public ::testing::TestWithParam<LimitCase> {};

// The write that fails says so in one line; every file is then what it was before the
// run (or not there, as it was not) or what make_models writes, never cut short, and no
// temporary is left beside them.
TEST_P(FileLimit, LeavesEachFileWholeOrAsItWas)
{
    const LimitCase& c = GetParam();
    const TempDir whole;
    ASSERT_EQ(run_tool(MAKE_MODELS, in_dir(c.args, whole.path()), false).status, 0);
    const std::map<std::string, std::string> written = files_of(whole.path());
    ASSERT_TRUE(written.count(c.failing)) << c.failing;
    ASSERT_GT(written.at(c.failing).size(), static_cast<size_t>(c.limit));

    const TempDir dir;
    std::map<std::string, std::string> expected;
    for (const auto& entry : written) {
        if (!c.old_files)
            break;
        const std::string old = "the old " + entry.first + "\n";
        write_file(dir.path(), entry.first, old);
        expected[entry.first] = old;
    }
    for (const std::string& name : c.written)
        expected[name] = written.at(name);

    const ToolRun run = run_tool_with_file_limit(MAKE_MODELS, in_dir(c.args, dir.path()), c.limit);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_of(run.err),
              std::vector<std::string>{"make_models: cannot write " + dir.file(c.failing) + ": File too large"});
    const std::map<std::string, std::string> got = files_of(dir.path());
    std::vector<std::string> names, expected_names;
    for (const auto& entry : got)
        names.push_back(entry.first);
    for (const auto& entry : expected)
        expected_names.push_back(entry.first);
    EXPECT_EQ(names, expected_names);
    for (const auto& [name, text] : expected)
        EXPECT_TRUE(got.count(name) && got.at(name) == text)
            << name << " holds " << (got.count(name) ? got.at(name).size() : 0) << " bytes, not " << text.size();
}

INSTANTIATE_TEST_SUITE_P(Cases, FileLimit, ::testing::ValuesIn(kLimits), limit_name);

TEST(MakeModelsHelp, SaysHowToUseIt)
{
    const ToolRun run = run_tool(MAKE_MODELS, {"--help"}, false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines_of(run.out).at(0), kUsageLine);
    EXPECT_TRUE(run.err.empty());
}

}  // namespace
