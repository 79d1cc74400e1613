// Watching a file by its path, without opening it: what stat says of it at each
// look, when a change has settled enough to be read, and the system's notices that
// make a look come at once (change_notices.h).
#pragma once

#include <cstdint>
#include <string>

// The watcher's interval: the lab looks at its files this often and waits this long
// for events when idle.
constexpr double kWatchSeconds = 0.25;
// A change is read once it has stayed the same this long (unless a notice says its
// writer is done): a little under the interval, so that the look after the one that
// saw it always finds it settled, as two looks a whole interval apart did.
constexpr double kSettleSeconds = 0.2;

// Missing: nothing at the path (or a path through something that is not a folder);
// Unreachable: stat failed otherwise (a folder on the path without permission, a loop
// of symbolic links), with its error.
enum class FileKind { Missing, Unreachable, Regular, Directory, Fifo, Device, Other };

// What stat gives of a path: its kind, its identity (device and inode where the
// system has them), its size and its modification time (to the nanosecond where the
// system gives it), or why it gave nothing.
struct FileStamp {
    FileKind kind = FileKind::Missing;
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    int64_t mtime_ns = 0;  // since 1970 (UTC), as the system clock counts
    int error = 0;         // errno of a failed stat
};
bool operator==(const FileStamp& a, const FileStamp& b);
bool operator!=(const FileStamp& a, const FileStamp& b);

// Never opens the file, so a FIFO or a device is never read.
FileStamp stamp_file(const char* path);

// What one look found.
enum class WatchNews {
    Nothing,      // as before, or still settling
    Ready,        // a regular non-empty file, settled, not handled yet (or to be read again)
    Gone,         // missing now (reported once)
    NotAFile,     // a directory, FIFO or device now (reported once)
    Unreachable,  // stat fails otherwise now (reported once)
};

struct WatchedFile {
    const char* path;
    FileStamp seen;           // at the previous look
    FileStamp handled;        // the state last read or reported
    double seen_since = 0.0;  // seconds (the looks' clock) since `seen` was first seen
    bool read_again = false;  // the last reading failed: the next settled look reads again
};

// Looks at `file` at `now` (seconds, any steady clock; the second form takes its own).
// A change is Ready once it has stayed the same for kSettleSeconds, or at once when the
// system's notice says its writer is done; an empty file waits for its writer
// (truncate, then write).
WatchNews poll_file(WatchedFile& file, double now);
WatchNews poll_file(WatchedFile& file);

// Starts watching: the file's current state counts as handled, so that only a later
// change is news, and the system's notices (once started) are for it too.
void start_watching(WatchedFile& file);

// "a directory", "a FIFO", "a device", "not a regular file"
std::string describe_kind(FileKind kind);

// What a stamp that is not of a regular file says of the path, for a line that
// names it: "is gone", "cannot be looked at (Permission denied)", "is a directory".
std::string describe_stamp(const FileStamp& stamp);

// The system's word for errno value `error` in parentheses after a space, as in
// "cannot be read (Permission denied)"; "" for 0 (no error known).
std::string error_reason(int error);
