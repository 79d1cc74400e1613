// The test helpers leave nothing behind: temporary directories go with their
// contents, and failure pictures go to the build tree's failure folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "images.h"
#include "pixel_checks.h"
#include "temp_files.h"

namespace {

// Checks the test helpers by their traces on disk: a TempDir must vanish with its contents at
// scope end or after moves, a child process must clear its directory on exit, and a failed
// pixel_is must save its picture. The paths are copied out before the owners go, since exists can
// look for a leftover only by a path that outlives them.
bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A directory with a file and a subdirectory holding another file.
void fill(const TempDir& dir)
{
    write_file(dir.path(), "top.txt", "a");
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("sub")));
    write_file(dir.file("sub"), "deep.txt", "b");
}

TEST(TempDir, RemovesItselfAndEverythingInItAtScopeEnd)
{
    std::string path;
    {
        const TempDir dir;
        path = dir.path();
        fill(dir);
        EXPECT_TRUE(exists(dir.file("sub/deep.txt")));
        // The prefix must start right after the last slash, so it belongs to the directory's own
        // name and not to a parent's.
        EXPECT_EQ(path.find("spotscene-test-"), path.rfind('/') + 1) << path;
    }
    EXPECT_FALSE(exists(path)) << path;
}

TEST(TempDir, MovedDirectoryIsRemovedOnceByItsLastOwner)
{
    std::string first_path, second_path;
    {
        TempDir first;
        first_path = first.path();
        fill(first);
        // From here second owns the directory, and the end of first's life must not remove it.
        TempDir second(std::move(first));
        EXPECT_EQ(second.path(), first_path);
        TempDir third;
        second_path = third.path();
        third = std::move(second);  // the directory third had goes at once
        EXPECT_FALSE(exists(second_path));
        EXPECT_TRUE(exists(first_path + "/sub/deep.txt"));
    }
    EXPECT_FALSE(exists(first_path));
}

// Only a CR before an LF goes: a lone CR and the last byte are text like any other.
TEST(ReadTextFile, ReadsCrLfAsLf)
{
    const TempDir dir;
    const std::string path = write_file(dir.path(), "text", "one\r\ntwo\rthree\n\r\n\r\n\nlast\r");
    EXPECT_EQ(read_text_file(path), "one\ntwo\rthree\n\n\n\nlast\r");
    EXPECT_EQ(read_file(path).size(), 25u);  // written as it is, CRs and all
    EXPECT_EQ(read_text_file(dir.file("none")), "");
}

TEST(MakeTempDir, DirectoryIsRemovedWhenTheProcessExits)
{
#ifdef _WIN32
    GTEST_SKIP() << "the child is read through POSIX popen";
#else
    std::FILE* child = popen(TEMP_DIR_CHILD, "r");
    ASSERT_NE(child, nullptr);
    char line[4096] = "";
    const bool got = std::fgets(line, sizeof line, child) != nullptr;
    // pclose waits for the child to end, so its clean-up is over before the path is looked up.
    EXPECT_EQ(pclose(child), 0);
    ASSERT_TRUE(got);
    std::string path = line;
    // fgets keeps the newline, which would make the path name something else.
    path.pop_back();
    EXPECT_NE(path.find("spotscene-test-"), std::string::npos) << path;
    EXPECT_FALSE(exists(path)) << path << " was left behind";
#endif
}

TEST(FailurePictures, GoToTheBuildTreesFailureFolderAndAreNamed)
{
    Image image;
    image.width = image.height = 2;
    // 2 x 2 pixels of 3 bytes each, all black, so the check for white below must fail and save a
    // picture.
    image.rgb.assign(12, 0);
    const std::string path = std::string(TEST_FAILURE_DIR) + "/helpers_test_probe.ppm";
    // A picture left by an earlier run would otherwise pass for this one's.
    std::remove(path.c_str());
    const ::testing::AssertionResult result = pixel_is(image, 1, 1, {255, 255, 255}, "helpers_test_probe");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("picture saved as " + path), std::string::npos) << result.message();
    EXPECT_EQ(read_file(path), "P6\n2 2\n255\n" + std::string(12, '\0'));
    std::remove(path.c_str());
}

}  // namespace
