#include "temp_files.h"

#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::string new_dir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/spotscene-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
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

std::string write_file(const std::string& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
