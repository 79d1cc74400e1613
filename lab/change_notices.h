// The system's notices that a watched file may have changed (inotify on Linux, kqueue
// on macOS, ReadDirectoryChangesW on Windows), so that the lab looks at the file at
// once instead of at its next look. The folders of the files are watched, not the
// files, so that a save that renames a new file over the old one is seen. No GL.
#pragma once

#include <string>

enum class Notice {
    None,        // nothing since the last notice taken
    Changed,     // written, created, removed, renamed or its attributes changed
    WriterDone,  // closed after writing, or renamed into place: its writer is done
};

// Adds `path` to the files the notices are for, before they start.
void notice_changes_of(const char* path);

// Starts the notices for the files added, on a thread of their own, which calls
// `wake` (from that thread) when a notice comes while none was waiting. The name of
// the system's mechanism, or empty when it gives no notices here (its folders cannot
// be watched): the lab's looks alone then see the changes.
std::string start_change_notices(void (*wake)());

// The notice for `path` since the last one taken (None without notices), taken.
Notice take_change_notice(const char* path);

// True while a notice waits to be taken.
bool change_notices_waiting();

// Ends the thread and forgets the files (the next start watches anew).
void stop_change_notices();
