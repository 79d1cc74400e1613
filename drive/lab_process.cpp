#include "lab_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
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

LabRun start_lab(void (*before)(const LabRun& lab), const std::vector<std::string>& args)
{
    LabRun lab;
    lab.data = copy_data_files("run");
    if (before)
        before(lab);
    std::vector<std::string> argv = {LAB};
    argv.insert(argv.end(), args.begin(), args.end());
    lab.process = start(argv, lab.file("run"));
    lab.window = find_window(lab.process.pid, 20, "Sparkveil lab");
    return lab;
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
