// The real viewer under valgrind's memcheck for a few seconds of frames and keys: no
// invalid read or write, no use of an uninitialised value and no definite leak whose
// first frame outside the C and C++ runtimes is in the viewer's own code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "x_window.h"

namespace {

// The text between <tag> and </tag> from `from` on, or "".
std::string element(const std::string& xml, const std::string& tag, size_t from, size_t* end = nullptr)
{
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const size_t start = xml.find(open, from);
    if (start == std::string::npos)
        return "";
    const size_t stop = xml.find(close, start);
    if (end)
        *end = stop;
    return xml.substr(start + open.size(), stop - start - open.size());
}

bool runtime_library(const std::string& obj)
{
    for (const char* lib : {"vgpreload_", "/libc.so", "/libstdc++.so", "/ld-linux", "/libm.so"})
        if (obj.find(lib) != std::string::npos)
            return true;
    return false;
}

TEST(Valgrind, ViewerHasNoMemoryErrorsOfItsOwn)
{
    const TempDir dir;
    const std::string xml_path = dir.file("memcheck.xml");
    const std::string viewer = VIEWER;
    Started s = start({"/usr/bin/env", "LP_NUM_THREADS=0", "valgrind", "--tool=memcheck", "--leak-check=full",
                       "--show-leak-kinds=definite", "--xml=yes", "--xml-file=" + xml_path, viewer},
                      viewer.substr(0, viewer.rfind('/')));
    // Under memcheck the viewer starts many times slower: on a loaded machine its window
    // took over the usual 20 s to appear.
    const std::string window = find_window(s.pid, 120);
    ASSERT_FALSE(window.empty()) << read_file(s.err_path);
    sleep_seconds(2.0);
    press_keys(window, "v b n 0 1 2 3 a d w s v b n 0 1 2 3");
    sleep_seconds(2.0);
    press_keys(window, "Escape");
    EXPECT_EQ(wait_for_exit(s.pid, 240), 0);

    const std::string xml = read_file(xml_path);
    ASSERT_NE(xml.find("</valgrindoutput>"), std::string::npos) << "no complete memcheck report";
    std::vector<std::string> ours;
    for (size_t at = xml.find("<error>"); at != std::string::npos; at = xml.find("<error>", at + 1)) {
        const std::string error = element(xml, "error", at);
        // The first frame outside the runtimes says whose code made the error.
        for (size_t f = error.find("<frame>"); f != std::string::npos; f = error.find("<frame>", f + 1)) {
            const std::string frame = element(error, "frame", f);
            const std::string obj = element(frame, "obj", 0);
            if (runtime_library(obj))
                continue;
            if (obj == viewer)
                ours.push_back(element(error, "kind", 0) + " in " + element(frame, "fn", 0));
            break;
        }
    }
    EXPECT_TRUE(ours.empty()) << ours.size() << " errors in the viewer's code, the first: " << ours.front();
}

}  // namespace
