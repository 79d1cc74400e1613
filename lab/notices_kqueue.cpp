// Change notices on macOS: a kqueue with an EVFILT_VNODE filter on each folder (an entry
// added, removed or renamed) and on each watched file (written, extended, its
// attributes changed, removed or renamed), read on the notice thread beside a pipe
// that ends it (kqueue(2), open(2)'s O_EVTONLY).
#include <fcntl.h>
#include <sys/event.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "change_notices.h"
#include "notice_source.h"

// Choices:
// - kqueue tells no close after writing, so every notice is Changed: the lab's looks
//   read a file once it has stayed the same over their interval.
// - A folder's filter sees a file renamed over a watched one (the folder's entries
//   change), a file's filter its writes in place. After each folder notice the files'
//   own filters follow the names again (a new file at a name is a new vnode), opened
//   with O_EVTONLY and only when stat says a regular file is there, non-blocking, so
//   that a FIFO or a device is never waited on.

namespace {

struct FollowedFile {
    std::size_t folder, name;
    std::string path;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

int queue = -1;
int stop_pipe[2] = {-1, -1};
std::vector<int> folder_fds;
std::vector<FollowedFile> watched_files;

// A filter's user data: the folder and the name (kEveryName's 0 for the folder itself).
void* tag(std::size_t folder, std::size_t name)
{
    const std::uintptr_t n = name == kEveryName ? 0 : name + 1;
    return reinterpret_cast<void*>((static_cast<std::uintptr_t>(folder) << 16) | n);
}

bool add_filter(int fd, unsigned int events, void* udata)
{
    struct kevent change;
    EV_SET(&change, static_cast<uintptr_t>(fd), EVFILT_VNODE, EV_ADD | EV_CLEAR, events, 0, udata);
    return kevent(queue, &change, 1, nullptr, 0, nullptr) == 0;
}

// The file's filter on what is at its path now (none when that is not a regular file).
void follow(FollowedFile& file)
{
    struct stat st;
    const bool regular = stat(file.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (file.fd >= 0 && regular && st.st_dev == file.device && st.st_ino == file.inode)
        return;  // the same file
    if (file.fd >= 0)
        close(file.fd);  // which removes its filter
    file.fd = -1;
    if (!regular)
        return;
    const int fd = open(file.path.c_str(), O_EVTONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !add_filter(fd, NOTE_WRITE | NOTE_EXTEND | NOTE_ATTRIB | NOTE_DELETE | NOTE_RENAME | NOTE_REVOKE,
                    tag(file.folder, file.name))) {
        close(fd);
        return;
    }
    file.fd = fd;
    file.device = opened.st_dev;
    file.inode = opened.st_ino;
}

void close_all()
{
    for (FollowedFile& file : watched_files)
        if (file.fd >= 0)
            close(file.fd);
    for (int fd : folder_fds)
        close(fd);
    for (int* fd : {&queue, &stop_pipe[0], &stop_pipe[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    watched_files.clear();
    folder_fds.clear();
}

void take(const struct kevent& event)
{
    const std::uintptr_t udata = reinterpret_cast<std::uintptr_t>(event.udata);
    const std::size_t folder = static_cast<std::size_t>(udata >> 16), n = udata & 0xffff;
    note_change(folder, n == 0 ? kEveryName : n - 1, Notice::Changed);
    if (n != 0)
        return;
    for (FollowedFile& file : watched_files)
        if (file.folder == folder)
            follow(file);
}

}  // namespace

const char* notice_source_name() { return "kqueue"; }

bool open_notice_source(const std::vector<NoticeFolder>& folders)
{
    queue = kqueue();
    if (queue < 0 || pipe(stop_pipe) != 0) {
        close_all();
        return false;
    }
    struct kevent stop;
    EV_SET(&stop, static_cast<uintptr_t>(stop_pipe[0]), EVFILT_READ, EV_ADD, 0, 0, nullptr);
    if (kevent(queue, &stop, 1, nullptr, 0, nullptr) != 0) {
        close_all();
        return false;
    }
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const int fd = open(folders[f].path.c_str(), O_EVTONLY | O_CLOEXEC);
        if (fd < 0) {
            close_all();
            return false;
        }
        folder_fds.push_back(fd);
        if (!add_filter(fd, NOTE_WRITE | NOTE_DELETE | NOTE_RENAME | NOTE_REVOKE, tag(f, kEveryName))) {
            close_all();
            return false;
        }
        for (std::size_t n = 0; n < folders[f].names.size(); ++n)
            watched_files.push_back({f, n, folders[f].path + "/" + folders[f].names[n]});
    }
    for (FollowedFile& file : watched_files)
        follow(file);
    return true;
}

void run_notice_source()
{
    for (;;) {
        struct kevent events[16];
        const int got = kevent(queue, nullptr, 0, events, 16, nullptr);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return;  // the lab's looks go on without notices
        }
        for (int i = 0; i < got; ++i) {
            if (events[i].filter == EVFILT_READ)
                return;  // the stop pipe
            take(events[i]);
        }
    }
}

void stop_notice_source()
{
    const char stop = 1;
    if (write(stop_pipe[1], &stop, 1) != 1)
        return;  // the pipe is only ever written once; it cannot be full
}

void close_notice_source() { close_all(); }
