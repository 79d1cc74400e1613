// Change notices on Linux: one inotify watch on each folder, read on the notice thread
// beside a pipe that ends it (inotify(7)).
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "change_notices.h"
#include "notice_source.h"

// Choices:
// - IN_CLOSE_WRITE (a file opened for writing was closed) and IN_MOVED_TO (a file
//   renamed into the folder) say the writer is done; the other events on a name say
//   only that it changed, and the lab's looks wait for it to settle.
// - IN_Q_OVERFLOW (events were lost) and a folder's own removal or renaming
//   (IN_IGNORED follows) name every file of the folder, once; a folder no longer
//   watched leaves its files to the lab's looks.

namespace {

constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_MODIFY |
                             IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

int inotify_fd = -1;
int stop_pipe[2] = {-1, -1};
const std::vector<NoticeFolder>* watched = nullptr;
std::vector<int> watches;  // by folder: its watch descriptor

void close_all()
{
    for (int* fd : {&inotify_fd, &stop_pipe[0], &stop_pipe[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    watches.clear();
    watched = nullptr;
}

void take(const inotify_event& event)
{
    if (event.mask & IN_Q_OVERFLOW) {
        for (std::size_t f = 0; f < watches.size(); ++f)
            note_change(f, kEveryName, Notice::Changed);
        return;
    }
    std::size_t f = 0;
    while (f < watches.size() && watches[f] != event.wd)
        ++f;
    if (f == watches.size())
        return;
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        note_change(f, kEveryName, Notice::Changed);
        if (event.mask & IN_IGNORED)
            watches[f] = -1;
        return;
    }
    if (event.len == 0)
        return;
    const std::vector<std::string>& names = (*watched)[f].names;
    for (std::size_t n = 0; n < names.size(); ++n)
        if (names[n] == event.name)
            note_change(f, n, event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO) ? Notice::WriterDone : Notice::Changed);
}

}  // namespace

const char* notice_source_name() { return "inotify"; }

bool open_notice_source(const std::vector<NoticeFolder>& folders)
{
    inotify_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_fd < 0 || pipe2(stop_pipe, O_CLOEXEC) != 0) {
        close_all();
        return false;
    }
    for (const NoticeFolder& folder : folders) {
        const int wd = inotify_add_watch(inotify_fd, folder.path.c_str(), kEvents);
        if (wd < 0) {
            close_all();
            return false;
        }
        watches.push_back(wd);
    }
    watched = &folders;
    return true;
}

void run_notice_source()
{
    // Aligned for the records read into it; room for several events with names.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + 256)];
    for (;;) {
        pollfd fds[2] = {{inotify_fd, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;  // the lab's looks go on without notices
        }
        if (fds[1].revents != 0)
            return;
        const ssize_t got = read(inotify_fd, buffer, sizeof buffer);
        // Each record is followed by its NUL-padded name, the next record aligned.
        for (ssize_t at = 0; at < got;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            take(*event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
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
