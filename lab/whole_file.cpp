#include "whole_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "regular_file.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/types.h>  // before sys/stat.h, as Microsoft's _open documents
#include <sys/stat.h>   // _S_IREAD, _S_IWRITE
#else
#include <unistd.h>
#endif

// Choices of this writer:
// - The temporary is "<name>.<process id>-<k>.tmp" in the name's folder (a rename
//   within one file system is what makes the swap whole), created exclusively.
// - The flush is the system's own (fsync, _commit): a file renamed into place before
//   its bytes reach the disk could be found empty after a power cut.
// - A numbered file takes its name by a hard link, which fails when the name exists
//   (a rename would replace it); on a file system without hard links (FAT) the name
//   is checked free and renamed onto, which another writer could race (none writes
//   the lab's numbered files).
// - Paths go to std::filesystem as UTF-8 (u8path), as the lab and its manifest take
//   them everywhere: MinGW's libstdc++ reads a plain narrow path byte by byte.

namespace fs = std::filesystem;

namespace {

constexpr int kLastNumber = 999999;
constexpr int kTemporaryTries = 100;

#ifdef _WIN32
int create_new(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long long write_some(int fd, const char* from, std::size_t size)
{
    return _write(fd, from, static_cast<unsigned>(size));
}
int flush_to_disk(int fd) { return _commit(fd); }
int close_file(int fd) { return _close(fd); }
int process_id() { return _getpid(); }
#else
int create_new(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644); }
long long write_some(int fd, const char* from, std::size_t size) { return write(fd, from, size); }
int flush_to_disk(int fd) { return fsync(fd); }
int close_file(int fd) { return close(fd); }
int process_id() { return static_cast<int>(getpid()); }
#endif

// Every byte, through partial writes and interruptions; false with errno set.
bool write_all(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const long long wrote = write_some(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A new file for writing beside `name`, its path in `temp`; -1 with errno set.
int create_temporary(const std::string& name, std::string& temp)
{
    for (int k = 0; k < kTemporaryTries; ++k) {
        temp = name + "." + std::to_string(process_id()) + "-" + std::to_string(k) + ".tmp";
        const int fd = create_new(temp);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The failure line: the system's reason, and the step when it came after the
// temporary was made.
std::string cannot_write(const std::string& path, const std::string& reason, const char* step)
{
    std::string line = path + ": cannot be written: " + reason;
    if (step)
        line += std::string(" (while ") + step + "; " + path + " is as it was)";
    return line;
}

// `bytes` in a new temporary file beside `name`, written, flushed and closed; false
// with `error` (the temporary removed).
bool write_temporary(const std::string& name, const std::string& bytes, std::string& temp, std::string& error)
{
    const int fd = create_temporary(name, temp);
    if (fd < 0) {
        error = cannot_write(name, std::strerror(errno), nullptr);
        return false;
    }
    const char* step = !write_all(fd, bytes)    ? "writing it"
                       : flush_to_disk(fd) != 0 ? "flushing it to the disk"
                                                : nullptr;
    int reason = errno;
    if (close_file(fd) != 0 && !step) {
        step = "closing it";
        reason = errno;
    }
    if (!step)
        return true;
    std::remove(temp.c_str());
    error = cannot_write(name, std::strerror(reason), step);
    return false;
}

// Puts the temporary at `name` unless a file is there: 1 done, 0 taken, -1 failed.
int take_free_name(const std::string& temp, const std::string& name, std::error_code& failure)
{
    fs::create_hard_link(fs::u8path(temp), fs::u8path(name), failure);
    if (!failure) {
        std::remove(temp.c_str());
        return 1;
    }
    if (failure == std::errc::file_exists)
        return 0;
    std::error_code lookup;
    if (fs::exists(fs::u8path(name), lookup))
        return 0;
    if (lookup) {
        failure = lookup;
        return -1;
    }
    fs::rename(fs::u8path(temp), fs::u8path(name), failure);
    return failure ? -1 : 1;
}

}  // namespace

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error)
{
    std::string temp;
    if (!write_temporary(path, bytes, temp, error))
        return false;
    std::error_code failure;
    fs::rename(fs::u8path(temp), fs::u8path(path), failure);
    if (!failure)
        return true;
    std::remove(temp.c_str());
    error = cannot_write(path, failure.message(), "renaming its temporary over it");
    return false;
}

bool write_whole_numbered_file(const std::string& stem, const std::string& suffix, const std::string& bytes,
                               std::string& path, std::string& error)
{
    path = stem + "1" + suffix;
    std::string temp;
    if (!write_temporary(path, bytes, temp, error))
        return false;
    for (int n = 1; n <= kLastNumber; ++n) {
        const std::string name = stem + std::to_string(n) + suffix;
        std::error_code failure;
        const int taken = take_free_name(temp, name, failure);
        if (taken == 1) {
            path = name;
            return true;
        }
        if (taken < 0) {
            std::remove(temp.c_str());
            error = cannot_write(name, failure.message(), "giving its temporary the name");
            return false;
        }
    }
    std::remove(temp.c_str());
    error = cannot_write(path, "every number up to " + std::to_string(kLastNumber) + " is taken", nullptr);
    return false;
}

bool read_whole_file(const std::string& path, std::string& text)
{
    std::string why;
    return read_regular_file(path, kMaxWholeFileBytes, text, why) == ReadRefusal::None;
}
