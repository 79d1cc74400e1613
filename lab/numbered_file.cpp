#include "numbered_file.h"

#include <fcntl.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kLastNumber = 999999;  // then null, errno EEXIST

// A new file, opened for binary writing; -1 with errno EEXIST when one is there.
int create_new(const std::string& path)
{
#ifdef _WIN32
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
#endif
}

std::FILE* as_stream(int fd)
{
#ifdef _WIN32
    return _fdopen(fd, "wb");
#else
    return fdopen(fd, "wb");
#endif
}

}  // namespace

std::FILE* create_numbered_file(const std::string& stem, const std::string& suffix, std::string& path)
{
    for (int n = 1; n <= kLastNumber; ++n) {
        path = stem + std::to_string(n) + suffix;
        const int fd = create_new(path);
        if (fd >= 0)
            return as_stream(fd);
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}
