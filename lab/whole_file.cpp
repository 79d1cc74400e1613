#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "numbered_file.h"

bool write_whole_file(const std::string& path, const std::string& text, std::string& error)
{
    std::string temporary;
    std::FILE* file = create_numbered_file(path + ".writing-", "", temporary);
    if (!file) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    int failure = written ? 0 : errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        failure = errno;
    }
    std::error_code renamed;
    if (written)
        std::filesystem::rename(temporary, path, renamed);
    if (!written || renamed) {
        error = path + ": cannot be written: " + (renamed ? renamed.message() : std::strerror(failure));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool read_whole_file(const std::string& path, std::string& text)
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
