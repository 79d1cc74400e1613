#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// Choices of this reading:
// - A directory is refused with the system's own phrase for reading one ("Is a
//   directory"), every other kind with what it is.
// - A file that grows past max_bytes while it is read is refused as too large; one
//   that shrinks gives what it holds when its end is reached.
// - Windows has no FIFOs in its file system and opens without waiting; its devices
//   ("NUL", "CON") are told apart by the open file's kind as elsewhere.

namespace {

#ifdef _WIN32
using Stat = struct _stat64;
int open_without_waiting(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }
int stat_open(int fd, Stat& st) { return _fstat64(fd, &st); }
long long read_some(int fd, char* into, std::size_t size) { return _read(fd, into, static_cast<unsigned>(size)); }
void close_file(int fd) { _close(fd); }
#else
using Stat = struct stat;
int open_without_waiting(const char* path) { return open(path, O_RDONLY | O_NONBLOCK); }
int stat_open(int fd, Stat& st) { return fstat(fd, &st); }
long long read_some(int fd, char* into, std::size_t size) { return read(fd, into, size); }
void close_file(int fd) { close(fd); }
#endif

// What a file that is not a regular one is, as the refusal says it.
std::string not_regular(unsigned mode)
{
    if ((mode & S_IFMT) == S_IFDIR)
        return std::strerror(EISDIR);
#ifdef S_IFIFO
    if ((mode & S_IFMT) == S_IFIFO)
        return "a FIFO, not a regular file";
#endif
    if ((mode & S_IFMT) == S_IFCHR)
        return "a device, not a regular file";
#ifdef S_IFBLK
    if ((mode & S_IFMT) == S_IFBLK)
        return "a device, not a regular file";
#endif
    return "not a regular file";
}

std::string larger_than(std::size_t max_bytes) { return "larger than " + std::to_string(max_bytes) + " bytes"; }

ReadRefusal refuse(ReadRefusal why, const std::string& phrase, std::string& text, std::string& error)
{
    text.clear();
    error = phrase;
    return why;
}

// Reads the open file, of `size` bytes by its stat, to its end (at most max_bytes + 1).
ReadRefusal read_all(int fd, std::size_t size, std::size_t max_bytes, std::string& text, std::string& error)
{
    text.reserve(size);
    char block[65536];
    for (;;) {
        const long long got = read_some(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(ReadRefusal::ReadError, std::strerror(errno), text, error);
        if (got == 0)
            return ReadRefusal::None;
        text.append(block, static_cast<std::size_t>(got));
        if (text.size() > max_bytes)
            return refuse(ReadRefusal::TooLarge, larger_than(max_bytes), text, error);
    }
}

}  // namespace

ReadRefusal read_regular_file(const std::string& path, std::size_t max_bytes, std::string& text, std::string& error)
{
    text.clear();
    const int fd = open_without_waiting(path.c_str());
    if (fd < 0)
        return refuse(ReadRefusal::CannotOpen, std::strerror(errno), text, error);
    Stat st;
    ReadRefusal why = ReadRefusal::None;
    if (stat_open(fd, st) != 0)
        why = refuse(ReadRefusal::ReadError, std::strerror(errno), text, error);
    else if ((st.st_mode & S_IFMT) != S_IFREG)
        why = refuse(ReadRefusal::NotRegular, not_regular(static_cast<unsigned>(st.st_mode)), text, error);
    else if (static_cast<unsigned long long>(st.st_size) > max_bytes)
        why = refuse(ReadRefusal::TooLarge, larger_than(max_bytes), text, error);
    else
        why = read_all(fd, static_cast<std::size_t>(st.st_size), max_bytes, text, error);
    close_file(fd);
    return why;
}
