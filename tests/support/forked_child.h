// A test's step run in a child process of its own (Linux): under a file-size limit or
// on a small file system of its own, and watched, so that a step that blocks or eats
// memory is stopped and said so rather than holding up the run or the machine.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct ChildEnd {
    bool ended = false;       // on its own, with its report
    std::string stopped_why;  // when not: "still running after 5 s", "grew by more than 256 MiB"...
    std::string report;       // what the step returned
};

// Runs `step` in a forked child, which sends back what it returns and exits. The child
// is killed when it runs longer than `seconds` or its resident memory grows by more
// than `max_growth_bytes`.
ChildEnd run_in_child(const std::function<std::string()>& step, double seconds, std::size_t max_growth_bytes);

// Within a child: a limit of `bytes` on the size of any file written (ulimit -f), a
// write beyond it failing with EFBIG, as the lab takes it, rather than ending the process.
void limit_file_size(std::size_t bytes);

// Within a child: a new tmpfs of `bytes` on `dir`, seen by this process alone (a mount
// namespace of its own, in a user namespace where the process is not root). "" when
// mounted, else why not.
std::string mount_small_disk(const std::string& dir, std::size_t bytes);

// Within a child, on such a disk: a file `filler` in `dir` taking all its room but
// `free_bytes`. "" when done, else why not.
std::string fill_disk(const std::string& dir, std::size_t free_bytes);
