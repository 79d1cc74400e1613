// What a reload of the shader pair decides, from the files as read and what building
// them found: no GL and no output, so that every case is tested as a table without a
// context. shader_reload.cpp reads the files, builds, swaps the program and prints.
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
    bool read = false;                  // `text` is the whole file
    FileKind kind = FileKind::Regular;  // when it was not read: what the path is now
    std::string text;
    double empty_seconds = 0.0;  // how long the watcher has seen the file empty (0 when it is not)
};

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
    Unchanged,       // the texts are those last built, and the banner says so (or a file is empty
                     // within its grace): nothing to do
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
