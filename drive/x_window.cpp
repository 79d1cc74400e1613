#include "x_window.h"

#include <chrono>

#include "child_process.h"

std::string find_window(pid_t pid, double seconds, const std::string& title)
{
    // --all: xdotool's default (--any) would take a window of any process by its name.
    const std::string by_pid = pid > 0 ? "--all --pid " + std::to_string(pid) + " " : "";
    // One search at a time rather than xdotool's --sync, which gives up at once when a
    // window it looks at goes away meanwhile (wine makes and drops windows as it starts).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        std::string id =
            shell("xdotool search --onlyvisible " + by_pid + "--name '^" + title + "$' 2>/dev/null | head -n 1");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        if (!id.empty() || std::chrono::steady_clock::now() > deadline)
            return id;
        sleep_seconds(0.1);
    }
}

Image screenshot(const std::string& window)
{
    return parse_ppm(shell("import -window " + window + " -depth 8 ppm:- 2>/dev/null"));
}

void press_keys(const std::string& window, const std::string& keys)
{
    shell("xdotool windowfocus --sync " + window + " key --delay 40 " + keys);
}

void stop_animations(const std::string& window)
{
    if (window.empty())
        return;
    press_keys(window, "v b n");
    sleep_seconds(0.3);
}
