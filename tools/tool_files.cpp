#include "tool_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "tool_cli.h"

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

bool write_whole_file(const char* path, const std::function<bool(std::FILE*)>& write)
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
        std::filesystem::rename(partial, path, renamed);
    if (why == 0 && !renamed)
        return true;
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    const std::string reason = why > 0   ? std::strerror(why)
                               : why < 0 ? "it could not be written in full"
                                         : renamed.message();
    fail("cannot write %s: %s", path, reason.c_str());
    return false;
}
