#include "tool_files.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "tool_cli.h"

// On Windows the C library converts the program's arguments from the system's UTF-16,
// so they are valid UTF-8, and u8path (which throws on anything else) takes them.
std::filesystem::path utf8_path(const char* utf8) { return std::filesystem::u8path(utf8); }

namespace {

// Writes, flushes and closes the file: 0 when all went well, otherwise errno's value at
// the first failure, or -1 when that left none.
int write_and_close(std::FILE* file, const std::function<bool(std::FILE*)>& write)
{
    errno = 0;
    bool ok = write(file) && !std::ferror(file) && std::fflush(file) == 0;
    int why = ok ? 0 : errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        why = errno;
    }
    return ok ? 0 : why ? why : -1;
}

}  // namespace

bool write_whole_output(const char* path, const std::function<bool(std::FILE*)>& write)
{
    const std::string partial = std::string(path) + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        fail("cannot write %s: %s", path, std::strerror(errno));
        return false;
    }
    const int why = write_and_close(file, write);
    std::error_code renamed;
    if (why == 0)
        std::filesystem::rename(utf8_path(partial.c_str()), utf8_path(path), renamed);
    if (why == 0 && !renamed)
        return true;
    std::error_code ignored;
    std::filesystem::remove(utf8_path(partial.c_str()), ignored);
    const std::string reason = why > 0   ? std::strerror(why)
                               : why < 0 ? "it could not be written in full"
                                         : renamed.message();
    fail("cannot write %s: %s", path, reason.c_str());
    return false;
}
