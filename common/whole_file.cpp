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
// - Paths go to std::filesystem as UTF-8 (u8path), as the lab, the tools and their
//   manifest take them everywhere: MinGW's libstdc++ reads a plain narrow path byte by byte.

namespace fs = std::filesystem;

namespace {

constexpr int kLastNumber = 999999;
constexpr int kTemporaryTries = 100;

#ifdef _WIN32
int create_new(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
std::FILE* stream_of(int fd) { return _fdopen(fd, "wb"); }
int flush_to_disk(std::FILE* file) { return _commit(_fileno(file)); }
int close_descriptor(int fd) { return _close(fd); }
int process_id() { return _getpid(); }
#else
int create_new(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644); }
std::FILE* stream_of(int fd) { return fdopen(fd, "wb"); }
int flush_to_disk(std::FILE* file) { return fsync(fileno(file)); }
int close_descriptor(int fd) { return close(fd); }
int process_id() { return static_cast<int>(getpid()); }
#endif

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

// The system's reason for errno's value, or what a writer that left none means.
std::string reason_of(int error) { return error ? std::strerror(error) : "it could not be written in full"; }

// What `write` puts in a stream, in a new temporary file beside `name`, written,
// flushed to the disk and closed; false with `failure` (the temporary removed).
bool write_temporary(const std::string& name, const std::function<bool(std::FILE*)>& write, std::string& temp,
                     WriteFailure& failure)
{
    const int fd = create_temporary(name, temp);
    if (fd < 0) {
        failure = {std::strerror(errno), nullptr};
        return false;
    }
    std::FILE* file = stream_of(fd);
    if (!file) {
        failure = {std::strerror(errno), "writing it"};
        close_descriptor(fd);
        std::remove(temp.c_str());
        return false;
    }
    errno = 0;
    const char* step = !write(file) || std::ferror(file) || std::fflush(file) != 0 ? "writing it"
                       : flush_to_disk(file) != 0                                ? "flushing it to the disk"
                                                                                 : nullptr;
    int reason = errno;
    if (std::fclose(file) != 0 && !step) {
        step = "closing it";
        reason = errno;
    }
    if (!step)
        return true;
    std::remove(temp.c_str());
    failure = {reason_of(reason), step};
    return false;
}

// The failure line of the lab's writes: the system's reason, and the step when it
// came after the temporary was made.
std::string cannot_write(const std::string& path, const WriteFailure& failure)
{
    std::string line = path + ": cannot be written: " + failure.reason;
    if (failure.step)
        line += std::string(" (while ") + failure.step + "; " + path + " is as it was)";
    return line;
}

// Every byte, into the stream.
std::function<bool(std::FILE*)> bytes_writer(const std::string& bytes)
{
    return [&bytes](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); };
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

bool write_whole_stream(const std::string& path, const std::function<bool(std::FILE*)>& write,
                        WriteFailure& failure)
{
    std::string temp;
    if (!write_temporary(path, write, temp, failure))
        return false;
    std::error_code renamed;
    fs::rename(fs::u8path(temp), fs::u8path(path), renamed);
    if (!renamed)
        return true;
    std::remove(temp.c_str());
    failure = {renamed.message(), "renaming its temporary over it"};
    return false;
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error)
{
    WriteFailure failure;
    if (write_whole_stream(path, bytes_writer(bytes), failure))
        return true;
    error = cannot_write(path, failure);
    return false;
}

bool write_whole_numbered_file(const std::string& stem, const std::string& suffix, const std::string& bytes,
                               std::string& path, std::string& error)
{
    path = stem + "1" + suffix;
    std::string temp;
    WriteFailure failure;
    if (!write_temporary(path, bytes_writer(bytes), temp, failure)) {
        error = cannot_write(path, failure);
        return false;
    }
    for (int n = 1; n <= kLastNumber; ++n) {
        const std::string name = stem + std::to_string(n) + suffix;
        std::error_code taking;
        const int taken = take_free_name(temp, name, taking);
        if (taken == 1) {
            path = name;
            return true;
        }
        if (taken < 0) {
            std::remove(temp.c_str());
            error = cannot_write(name, {taking.message(), "giving its temporary the name"});
            return false;
        }
    }
    std::remove(temp.c_str());
    error = cannot_write(path, {"every number up to " + std::to_string(kLastNumber) + " is taken", nullptr});
    return false;
}

bool read_whole_file(const std::string& path, std::string& text)
{
    std::string why;
    return read_regular_file(path, kMaxWholeFileBytes, text, why) == ReadRefusal::None;
}
