// The files the lab writes and reads for a learner, each case in a child process of
// its own (support/forked_child.h), on a small disk of its own or under a file-size
// limit: a preset saved or a picture written where there is no room leaves every file
// as it was and says what failed in one line; a preset loaded from a FIFO, a device, a
// directory or a file larger than any preset is refused at once, memory flat. (Linux:
// the fixture needs fork, mount namespaces and rlimits.)
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "forked_child.h"
#include "lights.h"
#include "presets.h"
#include "records.h"
#include "scene.h"
#include "scene_records.h"
#include "temp_files.h"
#include "whole_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKiB = 1024;
constexpr double kSeconds = 10;                       // for any one case: a blocked one is stopped
constexpr std::size_t kMaxGrowth = 64 * kKiB * kKiB;  // beyond the child's start

template <typename Row>
std::string case_name(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// Records other than the scene's, every number long, so that their preset differs
// from the scene's on every line and takes more room.
void use_long_records()
{
    use_scene_records();
    for (LightProperties& light : Lights) {
        light.ambient = light.diffuse = light.specular = vec4(0.123456791f);
        light.position = light.direction = vec4(-1.17549435e-38f);
        light.spotExponent = 1.17549435e-38f;
    }
    for (MaterialProperties& material : Materials) {
        material.ambient = material.diffuse = material.specular = vec4(0.123456791f);
        material.shininess = 1.17549435e-38f;
    }
}

// The folder's files but the disk's filler, "name size" each, sorted.
std::string listing(const std::string& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != "filler")
            names.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

// ---- writes where there is no room ----

enum class Room { FullDisk, Disk24KiBFree, FileSizeLimit1KiB };

struct WriteCase {
    const char* name;
    Room room;
    bool picture;        // F12's numbered picture, else a preset saved over the scene's
    const char* reason;  // the system's, in the failure line
};

class WriteWithoutRoom : public ::testing::TestWithParam<WriteCase> {};

// In the child: sets up the folder, takes its room away, writes, and reports what the
// write returned and said, and what the folder holds then.
std::string write_without_room(const WriteCase& c, const std::string& dir)
{
    if (c.room != Room::FileSizeLimit1KiB) {
        const std::string why = mount_small_disk(dir, 64 * kKiB);
        if (!why.empty())
            return "skip " + why;
    }
    const std::string preset = dir + "/lab-preset.txt";
    std::string error;
    use_scene_records();
    const std::string old = preset_text();
    if (!c.picture && !save_preset(preset, error))
        return "set-up: the old preset could not be saved: " + error;
    use_long_records();
    const std::string filled = c.room == Room::FullDisk        ? fill_disk(dir, 0)
                               : c.room == Room::Disk24KiBFree ? fill_disk(dir, 24 * kKiB)
                                                               : (limit_file_size(kKiB), "");
    if (!filled.empty())
        return "set-up: " + filled;

    std::string path;
    bool written = false;
    if (c.picture) {
        std::string png(100 * kKiB, '\0');  // the size of the scene's picture, bytes that do not compress
        std::mt19937 random(7);
        for (char& byte : png)
            byte = static_cast<char>(random());
        written = write_whole_numbered_file(dir + "/lab-", ".png", png, path, error);
    } else {
        written = save_preset(preset, error);
    }
    const std::string kept = c.picture                  ? ""
                             : read_file(preset) == old ? "the old preset is whole\n"
                                                        : "the old preset is not\n";
    return std::string(written ? "written" : "refused") + "\n" + error + "\n" + listing(dir) + kept;
}

TEST_P(WriteWithoutRoom, LeavesEveryFileAsItWasAndSaysWhatFailed)
{
    const WriteCase& c = GetParam();
    TempDir dir;
    const ChildEnd end = run_in_child([&] { return write_without_room(c, dir.path()); }, kSeconds, kMaxGrowth);
    ASSERT_TRUE(end.ended) << end.stopped_why;
    if (end.report.rfind("skip ", 0) == 0)
        GTEST_SKIP() << end.report;
    ASSERT_EQ(end.report.rfind("set-up", 0), std::string::npos) << end.report;

    const std::string name = c.picture ? "lab-1.png" : "lab-preset.txt";
    use_scene_records();
    const std::string kept =
        c.picture ? "" : "lab-preset.txt " + std::to_string(preset_text().size()) + "\nthe old preset is whole\n";
    const std::string line = dir.file(name) + ": cannot be written: " + c.reason + " (while writing it; " +
                             dir.file(name) + " is as it was)";
    EXPECT_EQ(end.report, "refused\n" + line + "\n" + kept);
}

INSTANTIATE_TEST_SUITE_P(
    LabFiles, WriteWithoutRoom,
    ::testing::Values(WriteCase{"preset_on_a_full_disk", Room::FullDisk, false, "No space left on device"},
                      WriteCase{"preset_under_ulimit_f", Room::FileSizeLimit1KiB, false, "File too large"},
                      WriteCase{"picture_on_a_full_disk", Room::FullDisk, true, "No space left on device"},
                      WriteCase{"picture_with_24_kib_free", Room::Disk24KiBFree, true, "No space left on device"},
                      WriteCase{"picture_under_ulimit_f", Room::FileSizeLimit1KiB, true, "File too large"}),
    case_name<WriteCase>);

// ---- loads of what is no preset ----

struct LoadCase {
    const char* name;
    std::string (*make)(const TempDir& dir);  // the path to load
    const char* says;                         // after "PATH: cannot be read: "; "" when it loads
};

class OddPresetFile : public ::testing::TestWithParam<LoadCase> {};

// A real preset of other records, padded with comment lines to `size` bytes.
std::string padded_preset(const TempDir& dir, std::size_t size)
{
    use_long_records();
    std::string text = preset_text();
    use_scene_records();
    while (text.size() < size)
        text += std::string(std::min<std::size_t>(size - text.size(), 80) - 1, '#') + "\n";
    return write_file(dir.path(), "padded.txt", text);
}

// In the child: loads the path and reports what it returned and said, and whether
// the records are the scene's still.
std::string load_odd(const std::string& path)
{
    use_scene_records();
    const std::vector<LightProperties> lights = Lights;
    std::string error;
    const bool loaded = load_preset(path, error);
    const bool unchanged = std::memcmp(lights.data(), Lights.data(), lights.size() * sizeof lights[0]) == 0;
    return std::string(loaded ? "loaded" : "refused") + "\n" + error + "\n" + (unchanged ? "unchanged" : "changed");
}

TEST_P(OddPresetFile, IsRefusedAtOnceInOneLineMemoryFlat)
{
    const LoadCase& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);
    const ChildEnd end = run_in_child([&] { return load_odd(path); }, kSeconds, kMaxGrowth);
    ASSERT_TRUE(end.ended) << path << " " << end.stopped_why;
    if (*c.says == '\0')
        EXPECT_EQ(end.report, "loaded\n\nchanged");
    else
        EXPECT_EQ(end.report, "refused\n" + path + ": cannot be read: " + c.says + "\nunchanged");
}

INSTANTIATE_TEST_SUITE_P(
    LabFiles, OddPresetFile,
    ::testing::Values(
        // Opening it for reading would wait for a writer.
        LoadCase{"fifo",
                 [](const TempDir& d) {
                     mkfifo(d.file("lab-preset.txt").c_str(), 0644);
                     return d.file("lab-preset.txt");
                 },
                 "a FIFO, not a regular file"},
        // Reading it would never end.
        LoadCase{"device", [](const TempDir&) { return std::string("/dev/zero"); }, "a device, not a regular file"},
        LoadCase{"link_to_a_device",
                 [](const TempDir& d) {
                     fs::create_symlink("/dev/zero", d.file("lab-preset.txt"));
                     return d.file("lab-preset.txt");
                 },
                 "a device, not a regular file"},
        LoadCase{"directory", [](const TempDir& d) { return d.path(); }, "Is a directory"},
        LoadCase{"sparse_2_gib",
                 [](const TempDir& d) {
                     const std::string path = write_file(d.path(), "lab-preset.txt", "");
                     fs::resize_file(path, std::uintmax_t(2) << 30);
                     return path;
                 },
                 "larger than 1048576 bytes, far more than a preset holds"},
        LoadCase{"one_byte_over", [](const TempDir& d) { return padded_preset(d, max_preset_bytes + 1); },
                 "larger than 1048576 bytes, far more than a preset holds"},
        LoadCase{"as_large_as_a_preset_may_be", [](const TempDir& d) { return padded_preset(d, max_preset_bytes); },
                 ""}),
    case_name<LoadCase>);

}  // namespace
