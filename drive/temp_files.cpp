#include "temp_files.h"

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// std::filesystem rather than mkdtemp, so that the unit tests build on Windows too.
// The system's temporary directory is TMPDIR's (or /tmp) on POSIX systems.
std::string new_dir()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (;;) {
        const std::filesystem::path dir = base / ("spotscene-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(dir))  // false: another test's name
            return dir.generic_string();
    }
}

// Errors are ignored: a directory that cannot be removed is no reason to fail a test.
void remove_tree(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// The directories of make_temp_dir, removed by an exit handler. The handler is
// registered after the list exists, so it runs before the list is destroyed.
std::vector<std::string>& dirs_left_for_exit()
{
    static std::vector<std::string> dirs;
    return dirs;
}

void remove_dirs_left_for_exit()
{
    for (const std::string& dir : dirs_left_for_exit())
        remove_tree(dir);
}

}  // namespace

TempDir::TempDir() : path_(new_dir()) {}

TempDir::~TempDir()
{
    if (!path_.empty())
        remove_tree(path_);
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, std::string())) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept
{
    if (this != &other) {
        if (!path_.empty())
            remove_tree(path_);
        path_ = std::exchange(other.path_, std::string());
    }
    return *this;
}

std::string make_temp_dir()
{
    if (dirs_left_for_exit().empty())
        std::atexit(remove_dirs_left_for_exit);
    dirs_left_for_exit().push_back(new_dir());
    return dirs_left_for_exit().back();
}

bool write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    return !out.fail();
}

std::string write_file(const std::string& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir + "/" + name;
    write_file(path, bytes);
    return path;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string read_text_file(const std::string& path)
{
    std::string text = read_file(path);
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            text[kept++] = text[i];
    text.resize(kept);
    return text;
}
