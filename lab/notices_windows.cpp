// Change notices on Windows: ReadDirectoryChangesW on each folder, overlapped, each
// with an event the notice thread waits on beside one that ends it.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601  // CancelIoEx and CompareStringOrdinal (Vista and later)
#endif
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "change_notices.h"
#include "notice_source.h"

// Choices:
// - Windows tells no close after writing: only a file renamed to a watched name
//   (FILE_ACTION_RENAMED_NEW_NAME, the last step of a save that writes a new file)
//   says its writer is done; every other change is Changed, and the lab's looks read
//   the file once it has stayed the same over their interval.
// - Names are compared as the file system does, without regard to case.
// - A buffer that overflowed (no bytes returned) or a folder that cannot be read again
//   names every file of the folder; a folder no longer watched leaves its files to
//   the lab's looks.

namespace {

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                           FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SECURITY;
constexpr DWORD kBufferBytes = 16384;  // below the 64 KB a network folder allows

struct WatchedFolder {
    HANDLE folder = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped = {};
    std::vector<DWORD> buffer = std::vector<DWORD>(kBufferBytes / sizeof(DWORD));  // DWORD-aligned
    std::vector<std::wstring> names;
    bool reading = false;  // a read is under way
};

HANDLE stop_event = nullptr;
std::vector<WatchedFolder> folders;

bool read_changes(WatchedFolder& w)
{
    ResetEvent(w.overlapped.hEvent);
    w.reading = ReadDirectoryChangesW(w.folder, w.buffer.data(), kBufferBytes, FALSE, kChanges, nullptr,
                                      &w.overlapped, nullptr) != 0;
    return w.reading;
}

// A name as the A functions (CreateFileA) read it: in the process's code page, which
// the programs' manifest makes UTF-8.
std::wstring wide(const std::string& name)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, &text[0], length);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

// The records of a read that completed with `bytes` bytes.
void take(std::size_t f, DWORD bytes)
{
    if (bytes == 0) {
        note_change(f, kEveryName, Notice::Changed);  // overflowed: the records are lost
        return;
    }
    const char* at = reinterpret_cast<const char*>(folders[f].buffer.data());
    for (;;) {
        const FILE_NOTIFY_INFORMATION* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
        const int length = static_cast<int>(record->FileNameLength / sizeof(WCHAR));
        const std::vector<std::wstring>& names = folders[f].names;
        for (std::size_t n = 0; n < names.size(); ++n)
            if (CompareStringOrdinal(record->FileName, length, names[n].c_str(), -1, TRUE) == CSTR_EQUAL)
                note_change(f, n,
                            record->Action == FILE_ACTION_RENAMED_NEW_NAME ? Notice::WriterDone : Notice::Changed);
        if (record->NextEntryOffset == 0)
            return;
        at += record->NextEntryOffset;
    }
}

void close_all()
{
    for (WatchedFolder& w : folders) {
        if (w.reading) {
            // The read is ended before its buffer goes.
            DWORD bytes = 0;
            CancelIoEx(w.folder, &w.overlapped);
            GetOverlappedResult(w.folder, &w.overlapped, &bytes, TRUE);
        }
        if (w.folder != INVALID_HANDLE_VALUE)
            CloseHandle(w.folder);
        if (w.overlapped.hEvent)
            CloseHandle(w.overlapped.hEvent);
    }
    folders.clear();
    if (stop_event)
        CloseHandle(stop_event);
    stop_event = nullptr;
}

}  // namespace

const char* notice_source_name() { return "ReadDirectoryChangesW"; }

bool open_notice_source(const std::vector<NoticeFolder>& watched)
{
    stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    folders.resize(watched.size());
    bool opened = stop_event != nullptr;
    for (std::size_t f = 0; opened && f < watched.size(); ++f) {
        WatchedFolder& w = folders[f];
        for (const std::string& name : watched[f].names)
            w.names.push_back(wide(name));
        w.folder = CreateFileA(watched[f].path.c_str(), FILE_LIST_DIRECTORY,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        w.overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        opened = w.folder != INVALID_HANDLE_VALUE && w.overlapped.hEvent && read_changes(w);
    }
    if (!opened)
        close_all();
    return opened;
}

void run_notice_source()
{
    for (;;) {
        // The stop event first, then each folder still read.
        std::vector<HANDLE> handles = {stop_event};
        std::vector<std::size_t> folder_of = {0};
        for (std::size_t f = 0; f < folders.size(); ++f)
            if (folders[f].reading) {
                handles.push_back(folders[f].overlapped.hEvent);
                folder_of.push_back(f);
            }
        const DWORD signalled =
            WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
        if (signalled == WAIT_OBJECT_0 || signalled >= WAIT_OBJECT_0 + handles.size())
            return;  // stopped, or the wait failed: the lab's looks go on
        const std::size_t f = folder_of[signalled - WAIT_OBJECT_0];
        WatchedFolder& w = folders[f];
        DWORD bytes = 0;
        const bool read = GetOverlappedResult(w.folder, &w.overlapped, &bytes, FALSE) != 0;
        w.reading = false;
        if (read)
            take(f, bytes);
        else
            note_change(f, kEveryName, Notice::Changed);
        if (!read_changes(w))
            note_change(f, kEveryName, Notice::Changed);  // no longer watched
    }
}

void stop_notice_source() { SetEvent(stop_event); }

void close_notice_source() { close_all(); }
