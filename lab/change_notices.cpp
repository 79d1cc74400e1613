#include "change_notices.h"

#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "notice_source.h"

// Choices:
// - The notice thread only records which file had which notice and wakes the lab; the
//   lab's own thread looks at the files (file_watch.cpp), as its looks always did.
// - A later notice for a file replaces an earlier one not yet taken: a file closed
//   after writing and then written again is only Changed.
// - The wake-up is called only when no notice was waiting, so that a writer's many
//   writes wake an idle lab once until it has taken them.

namespace {

struct WatchedName {
    std::string path;
    std::size_t folder, name;  // indices into `folders` and its names
    Notice waiting = Notice::None;
};

std::mutex mutex;  // guards `files` and `any_waiting` against the notice thread
std::vector<NoticeFolder> folders;
std::vector<WatchedName> files;
bool any_waiting = false;
void (*wake_lab)() = nullptr;
std::thread notice_thread;
bool started = false;

// The folder part of a path ("." for a bare name) and the name in it.
void split(const std::string& path, std::string& folder, std::string& name)
{
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.rfind('/');
#endif
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void notice_changes_of(const char* path)
{
    std::string folder, name;
    split(path, folder, name);
    std::size_t f = 0;
    while (f < folders.size() && folders[f].path != folder)
        ++f;
    if (f == folders.size())
        folders.push_back({folder, {}});
    folders[f].names.push_back(name);
    files.push_back({path, f, folders[f].names.size() - 1});
}

void note_change(std::size_t folder, std::size_t name, Notice notice)
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (WatchedName& file : files)
            if (file.folder == folder && (name == kEveryName || file.name == name))
                file.waiting = notice;
        wake = !any_waiting && wake_lab;
        any_waiting = true;
    }
    if (wake)
        wake_lab();
}

std::string start_change_notices(void (*wake)())
{
    if (started || files.empty() || !open_notice_source(folders))
        return "";
    wake_lab = wake;
    started = true;
    notice_thread = std::thread(run_notice_source);
    return notice_source_name();
}

Notice take_change_notice(const char* path)
{
    const std::lock_guard<std::mutex> lock(mutex);
    Notice taken = Notice::None;
    any_waiting = false;
    for (WatchedName& file : files) {
        if (file.path == path) {
            taken = file.waiting;
            file.waiting = Notice::None;
        }
        any_waiting = any_waiting || file.waiting != Notice::None;
    }
    return taken;
}

bool change_notices_waiting()
{
    const std::lock_guard<std::mutex> lock(mutex);
    return any_waiting;
}

void stop_change_notices()
{
    if (started) {
        stop_notice_source();
        notice_thread.join();
        close_notice_source();
    }
    started = false;
    wake_lab = nullptr;
    folders.clear();
    files.clear();
    any_waiting = false;
}
