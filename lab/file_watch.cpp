#include "file_watch.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "change_notices.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Choices of this watcher:
// - Files are watched by path and stat'ed, never opened: a save that writes a new
//   file and renames it over the old one shows as a new identity, a truncate and
//   write as a new size and time, and a FIFO or device is never read.
// - On Windows the identity is not known without opening the file; the write time
//   (100 ns steps on NTFS, 2 s on FAT) and the size stand for it.
// - A change must stay the same for the watcher's interval before it is read, so a
//   file still being written is read once its writer is done, unless the system's
//   notice says so at once (a close after writing, a rename into place); an empty
//   file is never read (an editor that truncates first writes right after).
// - A stat that fails for another reason than a missing file (ENOENT, ENOTDIR) is
//   reported as what it is, with its error, not as a file gone.

bool operator==(const FileStamp& a, const FileStamp& b)
{
    return a.kind == b.kind && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.mtime_ns == b.mtime_ns && a.error == b.error;
}

bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

namespace {

FileKind kind_of(unsigned mode)
{
    if ((mode & S_IFMT) == S_IFREG)
        return FileKind::Regular;
    if ((mode & S_IFMT) == S_IFDIR)
        return FileKind::Directory;
#ifdef S_IFIFO
    if ((mode & S_IFMT) == S_IFIFO)
        return FileKind::Fifo;
#endif
    if ((mode & S_IFMT) == S_IFCHR)
        return FileKind::Device;
#ifdef S_IFBLK
    if ((mode & S_IFMT) == S_IFBLK)
        return FileKind::Device;
#endif
    return FileKind::Other;
}

// A stat that failed with errno `error`.
FileStamp failed_stamp(int error)
{
    FileStamp stamp;
    if (error != ENOENT && error != ENOTDIR) {
        stamp.kind = FileKind::Unreachable;
        stamp.error = error;
    }
    return stamp;
}

// What both systems' stat records give alike.
template <typename Stat>
FileStamp stamp_of(const Stat& st)
{
    FileStamp stamp;
    stamp.kind = kind_of(st.st_mode);
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.size = static_cast<int64_t>(st.st_size);
    return stamp;
}

}  // namespace

#ifdef _WIN32
// A file time counts 100 ns steps since 1601; this many of them lie before 1970.
constexpr int64_t kTicksFrom1601To1970 = 116444736000000000;

FileStamp stamp_file(const char* path)
{
    struct _stat64 st;
    if (_stat64(path, &st) != 0)
        return failed_stamp(errno);
    FileStamp stamp = stamp_of(st);
    stamp.mtime_ns = static_cast<int64_t>(st.st_mtime) * 1000000000;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        const uint64_t ticks =
            (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        stamp.mtime_ns = (static_cast<int64_t>(ticks) - kTicksFrom1601To1970) * 100;
    }
    return stamp;
}
#else
FileStamp stamp_file(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return failed_stamp(errno);
    FileStamp stamp = stamp_of(st);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
#ifdef __APPLE__
    const struct timespec& mtime = st.st_mtimespec;
#else
    const struct timespec& mtime = st.st_mtim;
#endif
    stamp.mtime_ns = static_cast<int64_t>(mtime.tv_sec) * 1000000000 + mtime.tv_nsec;
    return stamp;
}
#endif

WatchNews poll_file(WatchedFile& file, double now)
{
    const bool writer_done = take_change_notice(file.path) == Notice::WriterDone;
    const FileStamp stamp = stamp_file(file.path);
    if (stamp != file.seen) {
        file.seen = stamp;
        file.seen_since = now;
    }
    const bool settled = writer_done || now - file.seen_since >= kSettleSeconds;
    if (!settled || (stamp == file.handled && !file.read_again))
        return WatchNews::Nothing;
    if (stamp.kind == FileKind::Regular && stamp.size == 0)
        return WatchNews::Nothing;
    file.handled = stamp;
    file.read_again = false;
    switch (stamp.kind) {
        case FileKind::Regular:
            return WatchNews::Ready;
        case FileKind::Missing:
            return WatchNews::Gone;
        case FileKind::Unreachable:
            return WatchNews::Unreachable;
        default:
            return WatchNews::NotAFile;
    }
}

WatchNews poll_file(WatchedFile& file)
{
    const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
    return poll_file(file, now.count());
}

void start_watching(WatchedFile& file)
{
    file.seen = stamp_file(file.path);
    file.handled = file.seen;
    file.seen_since = 0.0;
    file.read_again = false;
    notice_changes_of(file.path);
}

std::string describe_kind(FileKind kind)
{
    switch (kind) {
        case FileKind::Directory:
            return "a directory";
        case FileKind::Fifo:
            return "a FIFO";
        case FileKind::Device:
            return "a device";
        default:
            return "not a regular file";
    }
}

std::string describe_stamp(const FileStamp& stamp)
{
    switch (stamp.kind) {
        case FileKind::Missing:
            return "is gone";
        case FileKind::Unreachable:
            return "cannot be looked at" + error_reason(stamp.error);
        case FileKind::Regular:
            return "is a file";
        default:
            return "is " + describe_kind(stamp.kind);
    }
}

std::string error_reason(int error) { return error ? std::string(" (") + std::strerror(error) + ")" : std::string(); }
