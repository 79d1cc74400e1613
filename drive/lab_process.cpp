#include "lab_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "data_files.h"
#include "x_window.h"

LabRun::LabRun(LabRun&& other) noexcept
    : data(std::move(other.data)), process(std::move(other.process)), window(std::move(other.window))
{
    other.process.pid = -1;
}

LabRun::~LabRun()
{
    if (process.pid > 0)
        wait_for_exit(process.pid, 0);
}

std::string LabRun::out() const { return read_file(process.out_path); }
std::string LabRun::err() const { return read_file(process.err_path); }

LabRun start_lab(void (*before)(const LabRun& lab), const std::vector<std::string>& args,
                 const std::vector<std::string>& wrapper)
{
    LabRun lab;
    lab.data = copy_data_files("run");
    if (before)
        before(lab);
    std::vector<std::string> argv = wrapper;
    argv.push_back(LAB);
    argv.insert(argv.end(), args.begin(), args.end());
    // As a learner runs it: a file made unreadable is so to the lab.
    StartHow how;
    how.bound_by_permissions = true;
    lab.process = start(argv, lab.file("run"), how);
    lab.window = find_window(lab.process.pid, 20, "Sparkveil lab");
    return lab;
}

LabRun start_still_lab()
{
    LabRun lab = start_lab();
    stop_animations(lab.window);
    return lab;
}

void resize_window(const LabRun& lab, int width, int height)
{
    shell("xdotool windowsize --sync " + lab.window + " " + std::to_string(width) + " " + std::to_string(height) +
          " 2>/dev/null");
}

namespace {

std::string move_to(const LabRun& lab, Spot at)
{
    return "xdotool mousemove --window " + lab.window + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
           " 2>/dev/null";
}

// Long enough for an idle lab, woken by the event, to draw the frames it owes it
// (xdotool's --sync is not used: it waits for ever when the pointer is there already).
void frame_pause() { sleep_seconds(0.1); }

}  // namespace

void click_at(const LabRun& lab, Spot at, const std::string& holding)
{
    shell(move_to(lab, at));
    frame_pause();
    if (!holding.empty()) {
        shell("xdotool keydown " + holding);
        frame_pause();
    }
    shell("xdotool mousedown 1");
    frame_pause();
    shell("xdotool mouseup 1");
    if (!holding.empty()) {
        frame_pause();
        shell("xdotool keyup " + holding);
    }
    sleep_seconds(0.3);
}

void drag(const LabRun& lab, Spot from, Spot to)
{
    shell(move_to(lab, from));
    frame_pause();
    shell("xdotool mousedown 1");
    frame_pause();
    for (int step = 1; step <= 10; ++step) {
        shell(move_to(lab, {from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10}));
        sleep_seconds(0.05);
    }
    shell("xdotool mouseup 1");
    sleep_seconds(0.3);
}

int occurrences(const std::string& haystack, const std::string& text)
{
    int count = 0;
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + text.size()))
        ++count;
    return count;
}

bool wait_for_text(const LabRun& lab, int stream, const std::string& text, double seconds, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (occurrences(stream == 1 ? lab.out() : lab.err(), text) >= count)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        sleep_seconds(0.05);
    }
}

Image still(const std::string& window)
{
    Image last = screenshot(window);
    for (int tries = 0; tries < 50; ++tries) {
        sleep_seconds(0.2);
        Image next = screenshot(window);
        if (next.rgb == last.rgb)
            break;
        last = std::move(next);
    }
    return last;
}

Image picture_when(const LabRun& lab, const std::function<bool(const Image&)>& looks, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        Image image = screenshot(lab.window);
        if (looks(image) || std::chrono::steady_clock::now() > deadline)
            return image;
        sleep_seconds(0.1);
    }
}

int quit(LabRun& lab)
{
    press_keys(lab.window, "Escape");
    const int status = wait_for_exit(lab.process.pid, 20);
    lab.process.pid = -1;
    return status;
}

bool running(const LabRun& lab)
{
    // WNOWAIT leaves an ended process to be waited for (quit, the destructor).
    siginfo_t info = {};
    return lab.process.pid > 0 &&
           waitid(P_PID, static_cast<id_t>(lab.process.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

namespace {

void write_all(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void save_file(const std::string& path, const std::string& text, SaveWay way)
{
    if (way == SaveWay::RenameOver) {
        const std::string temporary = path + ".saving";
        write_file(temporary.substr(0, temporary.rfind('/')), temporary.substr(temporary.rfind('/') + 1), text);
        std::rename(temporary.c_str(), path.c_str());
        return;
    }
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0)
        return;
    if (way == SaveWay::TruncateThenWrite) {
        // Long enough for the lab's polls to see the empty file.
        if (ftruncate(fd, 0) != 0) {
            close(fd);
            return;
        }
        sleep_seconds(0.6);
    }
    write_all(fd, text);
    if (ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
        close(fd);
        return;
    }
    close(fd);
}
