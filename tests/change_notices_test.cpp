// The system's change notices for the lab's watched files (inotify here,
// ReadDirectoryChangesW under wine): each way a file changes brings its notice, for
// that file alone, and a notice that its writer is done has the change read at the
// first look.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "change_notices.h"
#include "file_watch.h"
#include "temp_files.h"

namespace {

// Waits (at most 10 s) until a notice waits to be taken.
bool notice_came()
{
    for (int tries = 0; tries < 1000 && !change_notices_waiting(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return change_notices_waiting();
}

// Counts the notice thread's wake-ups.
std::atomic<int> wake_ups{0};
void count_wake_up() { ++wake_ups; }

// Each test's notices are for its own files alone.
class Notices : public ::testing::Test {
protected:
    void SetUp() override { stop_change_notices(); }
    void TearDown() override { stop_change_notices(); }
};

struct NoticeCase {
    const char* name;
    void (*change)(const TempDir& dir, const std::string& path);
    Notice notice;        // inotify's
    Notice other_notice;  // kqueue's and ReadDirectoryChangesW's: no close after writing
};

class NoticeOf : public Notices, public ::testing::WithParamInterface<NoticeCase> {};

// A change to a watched file in each way brings its notice, and only its own: a
// second watched file in the same folder has none; the lab is woken once.
TEST_P(NoticeOf, NamesTheFileThatChanged)
{
    TempDir dir;
    const std::string path = write_file(dir.path(), "watched", "first text\n");
    const std::string other = write_file(dir.path(), "other", "other text\n");
    notice_changes_of(path.c_str());
    notice_changes_of(other.c_str());
    wake_ups = 0;
    const std::string mechanism = start_change_notices(count_wake_up);
    ASSERT_FALSE(mechanism.empty()) << "no change notices on this system";
    GetParam().change(dir, path);
    ASSERT_TRUE(notice_came());
    EXPECT_EQ(wake_ups, 1);
    EXPECT_EQ(take_change_notice(other.c_str()), Notice::None);
    const Notice expected = mechanism == "inotify" ? GetParam().notice : GetParam().other_notice;
    // The change's last event decides; a slow system may deliver it a moment later.
    Notice taken = take_change_notice(path.c_str());
    for (int tries = 0; tries < 100 && taken != expected; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const Notice later = take_change_notice(path.c_str());
        taken = later == Notice::None ? taken : later;
    }
    EXPECT_EQ(static_cast<int>(taken), static_cast<int>(expected)) << mechanism;
    EXPECT_FALSE(change_notices_waiting());
}

INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeOf,
    ::testing::Values(
        NoticeCase{"written_in_place",
                   [](const TempDir& d, const std::string&) { write_file(d.path(), "watched", "other text\n"); },
                   Notice::WriterDone, Notice::Changed},
        NoticeCase{"renamed_over",
                   [](const TempDir& d, const std::string& p) {
                       std::filesystem::rename(write_file(d.path(), "new", "new text\n"), p);
                   },
                   Notice::WriterDone, Notice::WriterDone},
        NoticeCase{"removed", [](const TempDir&, const std::string& p) { std::remove(p.c_str()); }, Notice::Changed,
                   Notice::Changed},
        NoticeCase{"cut_short_by_path",
                   [](const TempDir&, const std::string& p) { std::filesystem::resize_file(p, 3); },
                   Notice::Changed, Notice::Changed}),
    [](const ::testing::TestParamInfo<NoticeCase>& row) { return std::string(row.param.name); });

// A writer done, the change is read at the first look that sees it, not an interval
// later; without notices it waits for the look after.
TEST_F(Notices, AWriterDoneIsReadAtTheFirstLook)
{
    TempDir dir;
    const std::string path = write_file(dir.path(), "watched", "first text\n");
    WatchedFile noticed{path.c_str(), {}, {}};
    start_watching(noticed);
    if (start_change_notices(count_wake_up) != "inotify")
        GTEST_SKIP() << "no close-after-writing notices on this system";
    write_file(dir.path(), "watched", "other text\n");
    ASSERT_TRUE(notice_came());
    EXPECT_EQ(poll_file(noticed, 1.0), WatchNews::Ready);
    stop_change_notices();

    WatchedFile looked_at{path.c_str(), {}, {}};
    start_watching(looked_at);
    write_file(dir.path(), "watched", "third text\n");
    EXPECT_EQ(poll_file(looked_at, 1.0), WatchNews::Nothing);
    EXPECT_EQ(poll_file(looked_at, 1.0 + kWatchSeconds), WatchNews::Ready);
}

}  // namespace
