// The lab (LAB, its path) started in a copy of the data files, so that its tests
// write, truncate, rename and replace them freely and the repository's stay as they
// are: the copy is laid out like the build tree (lighting.vert, lighting.frag and
// models/ beside run/, the working directory).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "images.h"
#include "scene_probes.h"
#include "temp_files.h"

struct LabRun {
    TempDir data;        // the copy; removed with the run
    Started process;     // started in data/run
    std::string window;  // its X window, empty when none showed
    LabRun() = default;
    LabRun(LabRun&& other) noexcept;
    ~LabRun();  // kills the lab if a test left it running

    // A data file's path: "lighting.frag", "models/sphere.obj".
    std::string file(const std::string& name) const { return data.file(name); }
    // Standard output and error so far.
    std::string out() const;
    std::string err() const;
};

// The lab started in a fresh copy of the repository's data files, its window found,
// bound by the files' permissions even when the tests run as root; `before`, when
// given, changes the copy first; `args` follow the program's name; `wrapper`, when
// given, goes first on the command line (a program that ends by running the lab in its
// own process, such as a shell setting a limit).
LabRun start_lab(void (*before)(const LabRun& lab) = nullptr, const std::vector<std::string>& args = {},
                 const std::vector<std::string>& wrapper = {});

// The lab with its animations stopped (V, B, N), so that pictures a moment apart are
// alike wherever nothing changed; its panel shows, beside the scene.
LabRun start_still_lab();

// ---- the lab's window ----

// Resizes the lab's window (the X server's size; the lab lays itself out at its next
// frame).
void resize_window(const LabRun& lab, int width, int height);

// ---- real pointer events (XTEST, through xdotool) ----

// Moves the pointer to `at` and clicks there. The move, the press and the release are
// sent apart, each followed by a pause, so that every
// one of them reaches Dear ImGui in a frame of its own, however loaded the machine:
// a click sent in the same xdotool call as the move can reach an idle lab before the
// frame that sees the pointer over the widget. `holding` (such as "ctrl") is a key
// held down over the click.
void click_at(const LabRun& lab, Spot at, const std::string& holding = "");

// Presses at `from`, moves to `to` in ten steps a frame each can see, releases.
void drag(const LabRun& lab, Spot from, Spot to);

// Waits until standard output or error (as `stream` says: 1 or 2) holds `text` at
// least `count` times; false when it does not within `seconds`.
bool wait_for_text(const LabRun& lab, int stream, const std::string& text, double seconds = 10, int count = 1);

// Times `text` occurs in `haystack`.
int occurrences(const std::string& haystack, const std::string& text);

// The window's picture once it has stopped changing (two alike 0.2 s apart; the lab
// draws nothing more once it is idle), so that a slow build's late frame is waited for.
Image still(const std::string& window);

// The lab window's first picture for which `looks` holds, taken every 0.1 s for up
// to `seconds`, or the last one taken: the frames a change is owed come a while
// after its console line, later still in a sanitizer build.
Image picture_when(const LabRun& lab, const std::function<bool(const Image&)>& looks, double seconds = 10);

// Presses Escape and returns the exit status (-1 when it did not end in 20 s).
int quit(LabRun& lab);

// True while the lab's process has not ended (an ended one is left to quit or the
// destructor to wait for).
bool running(const LabRun& lab);

// Ways an editor saves a file: writing over it in place, truncating it and writing
// it a moment later (a poll sees it empty in between), or writing a temporary file
// beside it and renaming that over it (a new file, a new identity).
enum class SaveWay { InPlace, TruncateThenWrite, RenameOver };
void save_file(const std::string& path, const std::string& text, SaveWay way);
