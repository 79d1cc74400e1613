#include "shader_reload.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "banner.h"
#include "compile_log.h"
#include "file_watch.h"
#include "frame_budget.h"
#include "lab_state.h"
#include "program.h"
#include "report.h"
#include "scene.h"
#include "shader_contract.h"
#include "shader_decision.h"
#include "shader_loader.h"
#include "trial_draw.h"
#include "uniforms_tab.h"
#include "user_uniforms.h"

// Choices of the reload (what it decides is shader_decision.cpp's):
// - A new program that links and meets the contract is tried (trial_draw.h) before
//   the decision; it swaps in with the old one deleted then, and the names are looked
//   up again (the blocks are bound at every draw); one the decision keeps out is
//   deleted at once.
// - A file the watcher sees empty is read at each poll until the decision has said
//   so (after its grace), then not again until it changes.
// - The first frame of a new program is waited for (glFinish) before its time is
//   printed, so the figure is the time to that frame's end, not to its queueing.

namespace {

struct ShaderFile {
    const char* stage;
    WatchedFile watch;
    double empty_since;        // glfwGetTime() of the poll that first saw it empty; -1 while it is not
    FileStamp empty_said_for;  // the empty state the decision last said was empty
};
// In BuildProgram's order of stages: vertex, fragment.
ShaderFile shader_files[] = {
    {"vertex shader", {lighting_vertex_shader, {}, {}}, -1.0, {}},
    {"fragment shader", {lighting_frag_shader, {}, {}}, -1.0, {}},
};

bool seen_empty(const ShaderFile& file)
{
    return file.watch.seen.kind == FileKind::Regular && file.watch.seen.size == 0;
}

double change_seen_at = -1.0;  // glfwGetTime() of the poll that started the swap
bool swapped_by_hand = false;  // that poll was F5's
bool first_swap = true;        // the start's build, before any reload
ShaderMemory memory;           // the texts last built and what their build found

// Builds the two texts into `program` (0 when they do not link), with the kept values
// of your uniforms in it (`yours`), grades it and tries it.
PairBuild build_pair(const std::string (&texts)[2], GLuint& program, std::vector<ProgramUniform>& yours)
{
    PairBuild built;
    const char* const sources[2] = {texts[0].c_str(), texts[1].c_str()};
    program = BuildProgram(sources, [&](int stage, const std::string& log) {
        const std::vector<ShaderProblem> found =
            stage < 2 ? read_compile_log(log, shader_files[stage].stage, shader_files[stage].watch.path, texts[stage])
                      : read_compile_log(log, "link", "", "");
        for (const ShaderProblem& p : found)
            built.problems.push_back(describe(p));
    });
    built.linked = program != 0;
    if (!program)
        return built;
    built.findings = check_shader_contract(program, texts[0], texts[1]);
    yours = take_user_uniforms(program, texts);
    note_your_uniforms(built.findings, kept_values_of(yours));
    for (const ContractFinding& finding : built.findings)
        if (finding.grade == ContractGrade::Error)
            return built;
    built.trial = try_program(program, TrialOf::NewProgram);
    return built;
}

void swap_in(GLuint program, double seen_at, bool by_hand)
{
    glDeleteProgram(lighting_program);
    lighting_program = program;
    look_up_lighting_names();
    change_seen_at = seen_at;
    swapped_by_hand = by_hand;
}

// A file read empty past its grace (or on F5) has been said to be empty, now or before
// (the banner says so already): it is not read again until it changes.
void mark_said_empty(const ShaderText (&files)[2], bool forced)
{
    for (int i = 0; i < 2; ++i)
        if (seen_empty(shader_files[i]) && files[i].read && files[i].text.empty() &&
            (forced || files[i].empty_seconds >= kEmptyGraceSeconds))
            shader_files[i].empty_said_for = shader_files[i].watch.seen;
}

// Reads both files and does what the decision says. A minimised window has no size to
// try a new program at: the files are read again once it has one.
void reload(bool forced)
{
    if (ww <= 0 || hh <= 0) {
        for (ShaderFile& file : shader_files)
            file.watch.read_again = true;
        return;
    }
    const double seen_at = glfwGetTime();
    ShaderText files[2] = {read_shader_text(shader_files[0].watch.path, shader_files[0].stage),
                           read_shader_text(shader_files[1].watch.path, shader_files[1].stage)};
    for (int i = 0; i < 2; ++i)
        if (shader_files[i].empty_since >= 0.0)
            files[i].empty_seconds = seen_at - shader_files[i].empty_since;
    // A regular file that could not be read is read again at the next settled look: a
    // permission given back changes no stamp.
    for (int i = 0; i < 2; ++i)
        if (!files[i].read && files[i].kind == FileKind::Regular)
            shader_files[i].watch.read_again = true;
    GLuint program = 0;
    std::vector<ProgramUniform> yours;
    const ShaderDecision decision =
        decide_shader_reload(files, forced, lighting_program != 0, shader_report, memory,
                             [&](const std::string(&texts)[2]) { return build_pair(texts, program, yours); });
    switch (decision.outcome) {
        case ShaderOutcome::Unchanged:  // nothing the banner does not say already
            mark_said_empty(files, forced);
            return;
        case ShaderOutcome::BackAsBuilt:
            shader_report = decision.report;
            std::printf("The shader files are back as last built\n");
            std::fflush(stdout);
            lab_request_frames();
            return;
        case ShaderOutcome::ContractBroken:
        case ShaderOutcome::TooSlow:
            glDeleteProgram(program);
            break;
        case ShaderOutcome::Empty:
            mark_said_empty(files, forced);
            break;
        case ShaderOutcome::Swapped:
            swap_in(program, seen_at, forced);
            use_user_uniforms(yours);
            break;
        case ShaderOutcome::Unreadable:
        case ShaderOutcome::Refused:
        case ShaderOutcome::BuildFailed:
            break;
    }
    if (decision.report.headline.empty())
        clear_report(shader_report);
    else
        publish(shader_report, decision.report.stale, decision.report.headline, decision.report.lines);
}

}  // namespace

void watch_shader_files(const char* vertex, const char* fragment)
{
    shader_files[0].watch.path = vertex;
    shader_files[1].watch.path = fragment;
}

void start_shaders()
{
    for (ShaderFile& file : shader_files)
        start_watching(file.watch);
    reload(true);
}

void poll_shaders(bool forced)
{
    bool changed = forced;
    for (ShaderFile& file : shader_files) {
        const WatchNews news = poll_file(file.watch);
        changed = changed || news != WatchNews::Nothing;
        if (!seen_empty(file)) {
            file.empty_since = -1.0;
            continue;
        }
        if (file.empty_since < 0.0)
            file.empty_since = glfwGetTime();
        changed = changed || file.watch.seen != file.empty_said_for;  // not said yet
    }
    if (changed)
        reload(forced);
}

void shader_frame_drawn()
{
    if (change_seen_at < 0.0)
        return;
    glFinish();
    const char* const since = first_swap        ? "they were read"
                              : swapped_by_hand ? "F5 was pressed"
                                                : "the change was seen";
    std::printf("Shaders %s: %s and %s; the new program drew its first frame %.0f ms after %s\n",
                first_swap ? "built" : "reloaded", shader_files[0].watch.path, shader_files[1].watch.path,
                (glfwGetTime() - change_seen_at) * 1000.0, since);
    std::fflush(stdout);
    change_seen_at = -1.0;
    first_swap = false;
}
