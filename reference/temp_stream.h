// A scratch stream that removes its file when it is closed, as std::tmpfile does, but
// made in the system's temporary directory ($TMPDIR or /tmp, or Windows' %TEMP%):
// Windows' tmpfile makes its file in the root of the current drive, where a normal
// user may not write.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

// A new empty binary stream open for reading and writing, or nullptr.
inline std::FILE* open_temp_stream()
{
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    if (error)
        return nullptr;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = (dir / ("spotscene-stream-" + std::to_string(random()))).string();
#ifdef _WIN32
        // _O_TEMPORARY: the system deletes the file when its last handle closes.
        const int fd =
            _open(path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            std::FILE* file = _fdopen(fd, "w+b");
            if (!file)
                _close(fd);
            return file;
        }
#else
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            unlink(path.c_str());  // the open descriptor keeps the file until it closes
            std::FILE* file = fdopen(fd, "w+");
            if (!file)
                close(fd);
            return file;
        }
#endif
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}
