#include "forked_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Resident bytes of process `pid`, 0 once it is gone.
std::size_t resident_bytes(pid_t pid)
{
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    std::size_t total = 0, resident = 0;
    if (!(statm >> total >> resident))
        return 0;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool write_text(const std::string& path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    return static_cast<bool>(file.flush());
}

// A mount namespace of this process's own: directly as root, else as root of a new
// user namespace.
bool own_mount_namespace()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && write_text("/proc/self/setgroups", "deny") &&
           write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

ChildEnd run_in_child(const std::function<std::string()>& step, double seconds, std::size_t max_growth_bytes)
{
    ChildEnd end;
    int fds[2];
    if (pipe(fds) != 0) {
        end.stopped_why = failed("pipe");
        return end;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string report = step();
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t wrote = write(fds[1], report.data() + done, report.size() - done);
            if (wrote <= 0)
                _exit(2);
            done += static_cast<std::size_t>(wrote);
        }
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        end.stopped_why = failed("fork");
        return end;
    }
    const std::size_t start_bytes = resident_bytes(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pollfd watch = {fds[0], POLLIN, 0};
        if (poll(&watch, 1, 10) > 0) {
            char block[4096];
            const ssize_t got = read(fds[0], block, sizeof block);
            if (got <= 0)
                break;
            end.report.append(block, static_cast<std::size_t>(got));
            continue;
        }
        if (resident_bytes(pid) > start_bytes + max_growth_bytes) {
            end.stopped_why = "grew by more than " + std::to_string(max_growth_bytes >> 20) + " MiB";
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            end.stopped_why = "still running after " + std::to_string(seconds) + " s";
            break;
        }
    }
    close(fds[0]);
    if (!end.stopped_why.empty())
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    end.ended = end.stopped_why.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (end.stopped_why.empty() && !end.ended)
        end.stopped_why = "ended with status " + std::to_string(status);
    return end;
}

void limit_file_size(std::size_t bytes)
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

std::string mount_small_disk(const std::string& dir, std::size_t bytes)
{
    if (!own_mount_namespace())
        return failed("no mount namespace of its own");
    // Nothing mounted here reaches the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("mount --make-rprivate /");
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return failed("mount -t tmpfs");
    return "";
}

std::string fill_disk(const std::string& dir, std::size_t free_bytes)
{
    const std::string path = dir + "/filler";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return failed("open filler");
    static const char zeros[4096] = {};
    off_t size = 0;
    for (ssize_t wrote = 0; (wrote = write(fd, zeros, sizeof zeros)) > 0;)
        size += wrote;
    const bool full = errno == ENOSPC;
    const bool cut =
        ftruncate(fd, size > static_cast<off_t>(free_bytes) ? size - static_cast<off_t>(free_bytes) : 0) == 0;
    close(fd);
    return !full ? "the disk did not fill" : !cut ? failed("ftruncate filler") : "";
}
