// What a reload of the shader pair decides, from the files as read, their screening
// for what no driver should be handed and what building them found: no GL and no
// output, so that every case is tested as a table without a context. The files are
// read here too; shader_reload.cpp builds, swaps the program and prints.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "file_watch.h"
#include "frame_budget.h"
#include "report.h"
#include "shader_contract.h"

// An empty shader file is said to be empty once it has stayed so this long: an
// editor that truncates the file first writes it a moment later.
constexpr double kEmptyGraceSeconds = 1.0;

// One of the two files as a reload read it.
struct ShaderText {
    const char* path;
    const char* stage;                  // "vertex shader" or "fragment shader", as its problems name it
    bool read = false;                  // `text` is the whole file
    FileKind kind = FileKind::Regular;  // when it was not read: what the path is now
    std::string text;
    std::string why;  // when it was not read: the system's reason ("Permission denied"), or "larger than N bytes"
    double empty_seconds = 0.0;  // how long the watcher has seen the file empty (0 when it is not)
};

// The file at `path` as a reload reads it: every byte of a regular file of at most
// kMaxShaderSourceBytes (a NUL byte is kept, for the screening to refuse), opened
// without waiting (a FIFO does not hold the lab up); else what the path is, and why.
ShaderText read_shader_text(const char* path, const char* stage);

// The line (place, reason and source line, as compile_log.h's describe gives it) that
// says why the file's text must not reach a driver (screen_glsl); "" when it may.
std::string driver_refusal(const ShaderText& file);

// What building a pair found.
struct PairBuild {
    bool linked = false;                    // both stages compiled and the program linked
    std::vector<std::string> problems;      // the compiler's and the linker's, one line each, described
    std::vector<ContractFinding> findings;  // the contract check's, when it linked
    TrialVerdict trial;                     // the timed trial's, when it met the contract (frame_budget.h)
};

// What a reload keeps from one to the next.
struct ShaderMemory {
    std::string built[2];  // the texts last built, or tried
    LabReport last_build;  // what that build reported
};

enum class ShaderOutcome {
    Unreadable,      // a file cannot be read: nothing is built, the banner says which and why
    Empty,           // a file has stayed empty past the grace (or at the start, or F5): nothing is built
    Refused,         // a text no driver should be handed: nothing is built or kept as built, the banner says why
    Unchanged,       // nothing to do or say: the texts are those last built and the banner says so, a file
                     // still cannot be read as the banner says (a reading tried again), or a file is empty
                     // within its grace or as the banner says
    BackAsBuilt,     // the texts are those last built, the banner said something else: that build's report again
    BuildFailed,     // they do not compile or link: the program drawing stays
    ContractBroken,  // the new program breaks the contract: it is deleted, the one drawing stays
    TooSlow,         // its trial frame is over the budget: it is deleted, the one drawing stays
    Swapped,         // the new program draws (with the contract's warnings and notes, if any)
};

struct ShaderDecision {
    ShaderOutcome outcome;
    LabReport report;  // the shaders' report from now on
};

// `build` builds the two texts, and is called only when they are to be built: when
// they differ from those last built, or when `forced` (F5, the start); it tries the
// program only when it links and meets the contract. `drawing` says
// whether a program draws now, `shown` is the shaders' report now. Keeps in `memory`
// what was built and what its build reported.
using PairBuilder = std::function<PairBuild(const std::string (&texts)[2])>;
ShaderDecision decide_shader_reload(const ShaderText (&files)[2], bool forced, bool drawing, const LabReport& shown,
                                    ShaderMemory& memory, const PairBuilder& build);
