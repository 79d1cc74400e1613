// Watching a file by its path, without opening it: what stat says of it at each
// poll, and when a change has settled enough to be read.
#pragma once

#include <cstdint>
#include <string>

// The watcher's interval: the lab polls its files this often, and waits this long
// for events when idle.
constexpr double kWatchSeconds = 0.25;

enum class FileKind { Missing, Regular, Directory, Fifo, Device, Other };

// What stat gives of a path: its kind, its identity (device and inode where the
// system has them), its size and its modification time (to the nanosecond where the
// system gives it).
struct FileStamp {
    FileKind kind = FileKind::Missing;
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    int64_t mtime_ns = 0;  // since 1970 (UTC), as the system clock counts
};
bool operator==(const FileStamp& a, const FileStamp& b);
bool operator!=(const FileStamp& a, const FileStamp& b);

// Never opens the file, so a FIFO or a device is never read.
FileStamp stamp_file(const char* path);

// What one poll found.
enum class WatchNews {
    Nothing,   // as before, or still settling
    Ready,     // a regular non-empty file, the same over two polls, not handled yet
    Gone,      // missing now (reported once)
    NotAFile,  // a directory, FIFO or device now (reported once)
};

struct WatchedFile {
    const char* path;
    FileStamp seen;     // at the previous poll
    FileStamp handled;  // the state last read or reported
};

// Polls `file` once. A change is Ready at the first poll that sees it unchanged
// since the poll before; an empty file waits for its writer (truncate, then write).
WatchNews poll_file(WatchedFile& file);

// Marks the file's current state as handled, so that only a later change is news
// (at start-up, after the first reading).
void mark_handled(WatchedFile& file);

// "a directory", "a FIFO", "a device", "not a regular file"
std::string describe_kind(FileKind kind);
