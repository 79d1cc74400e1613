// Between change_notices.cpp, which keeps the notices of the watched files, and the
// one file for the system's own mechanism (notices_inotify.cpp, notices_kqueue.cpp,
// notices_windows.cpp, or notices_none.cpp), which makes them. No GL.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "change_notices.h"

// A folder of watched files and the names of those files in it, as the paths spell
// them.
struct NoticeFolder {
    std::string path;
    std::vector<std::string> names;
};

// What the source tells: `notice` for file `name` (an index into the folder's names),
// or with kEveryName for every file of the folder (the system lost track of it).
constexpr std::size_t kEveryName = static_cast<std::size_t>(-1);
void note_change(std::size_t folder, std::size_t name, Notice notice);

// The source's side, all but run_notice_source on the lab's thread. open watches the
// folders (false when any cannot be watched: no notices then); run blocks on the
// notice thread, calling note_change, until stop is called; close releases what open
// took, once run has returned.
const char* notice_source_name();
bool open_notice_source(const std::vector<NoticeFolder>& folders);
void run_notice_source();
void stop_notice_source();
void close_notice_source();
