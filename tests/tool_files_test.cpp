// The tools' files (tools/tool_files.cpp), on every system the unit tests run on: a file
// written whole under a name in UTF-8, which is its name character for character (on
// Windows through the UTF-8 code page of the program's manifest, which fopen follows:
// mingw-w64's std::filesystem read such a name byte by byte, so that the temporary was
// not renamed and stayed beside it), and a write that fails leaving what was there.
// The source stays ASCII, for compilers that read it in the local code page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "temp_files.h"
#include "tool_files.h"

namespace {

// "mod", e with grave, "le-", the CJK sun
const std::string kName = "mod\xc3\xa8le-\xe6\x97\xa5.obj";
const char* const kText = "v 0 0 0\n";

struct WholeCase {
    const char* name;
    std::string file;  // in a new directory
    const char* old;   // what is there before, or null for nothing
    bool writes;       // whether the writer gets its text out
    std::string said;  // standard error, with {PATH} for the file's path
};

const WholeCase kCases[] = {
    {"new_file_named_in_utf8", kName, nullptr, true, ""},
    {"file_named_in_utf8_replaced", kName, "the old model\n", true, ""},
    {"write_that_fails", kName, "the old model\n", false,
     "tool: cannot write {PATH}: it could not be written in full\n"},
    {"folder_not_there", "gone/" + kName, nullptr, true, "tool: cannot write {PATH}: No such file or directory\n"},
};

std::string case_name(const ::testing::TestParamInfo<WholeCase>& info) { return info.param.name; }
void PrintTo(const WholeCase& c, std::ostream* out) { *out << c.name; }

// The names in the directory, as UTF-8.
std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(utf8_path(dir.c_str())))
        names.push_back(entry.path().filename().u8string());
    return names;
}

class ToolOutput : public ::testing::TestWithParam<WholeCase> {};

// The file is what the writer wrote, or what was there before, under its own name, with
// nothing beside it; a failure says so in one line.
TEST_P(ToolOutput, IsWrittenWholeOrLeftAsItWas)
{
    const WholeCase& c = GetParam();
    const TempDir dir;
    const std::string path = dir.file(c.file);
    if (c.old) {
        ASSERT_TRUE(write_file(path, c.old));
    }
    const bool writes = c.writes;

    testing::internal::CaptureStderr();
    const bool written = write_whole_output(path.c_str(), [&](std::FILE* file) {
        std::fputs(kText, file);
        return writes;
    });
    const std::string said = testing::internal::GetCapturedStderr();

    const bool expected = c.said.empty();
    EXPECT_EQ(written, expected);
    std::string expected_said = c.said;
    if (expected_said.find("{PATH}") != std::string::npos)
        expected_said.replace(expected_said.find("{PATH}"), 6, path);
    EXPECT_EQ(said, expected_said);
    const bool there = expected || c.old;
    EXPECT_EQ(names_in(dir.path()), there ? std::vector<std::string>{kName} : std::vector<std::string>{});
    if (there) {
        EXPECT_EQ(read_file(path), expected ? kText : c.old);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolOutput, ::testing::ValuesIn(kCases), case_name);

}  // namespace
