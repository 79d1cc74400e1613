#include "shader_reload.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "banner.h"
#include "compile_log.h"
#include "file_watch.h"
#include "lab_state.h"
#include "program.h"
#include "report.h"
#include "shader_contract.h"
#include "shader_decision.h"
#include "shader_loader.h"

// Choices of the reload (what it decides is shader_decision.cpp's):
// - A new program swaps in with the old one deleted then, and the names are looked
//   up again (the blocks are bound at every draw); one the decision keeps out is
//   deleted at once.

namespace {

struct ShaderFile {
    const char* stage;
    WatchedFile watch;
};
// In BuildProgram's order of stages: vertex, fragment.
ShaderFile shader_files[] = {
    {"vertex shader", {lighting_vertex_shader, {}, {}}},
    {"fragment shader", {lighting_frag_shader, {}, {}}},
};

double change_seen_at = -1.0;  // glfwGetTime() of the poll that started the swap
bool first_swap = true;        // the start's build, before any reload
ShaderMemory memory;           // the texts last built and what their build found

// Builds the two texts into `program` (0 when they do not link), and grades it.
PairBuild build_pair(const std::string (&texts)[2], GLuint& program)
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
    if (program)
        built.findings = check_shader_contract(program, texts[0], texts[1]);
    return built;
}

void swap_in(GLuint program, double seen_at)
{
    glDeleteProgram(lighting_program);
    lighting_program = program;
    look_up_lighting_names();
    change_seen_at = seen_at;
}

// Reads both files and does what the decision says.
void reload(bool forced)
{
    const double seen_at = glfwGetTime();
    const ShaderText files[2] = {read_shader_text(shader_files[0].watch.path, shader_files[0].stage),
                                 read_shader_text(shader_files[1].watch.path, shader_files[1].stage)};
    // A regular file that could not be read is read again at the next settled look: a
    // permission given back changes no stamp.
    for (int i = 0; i < 2; ++i)
        if (!files[i].read && files[i].kind == FileKind::Regular)
            shader_files[i].watch.read_again = true;
    GLuint program = 0;
    const ShaderDecision decision =
        decide_shader_reload(files, forced, lighting_program != 0, shader_report, memory,
                             [&](const std::string(&texts)[2]) { return build_pair(texts, program); });
    switch (decision.outcome) {
        case ShaderOutcome::Unchanged:  // nothing the banner does not say already
            return;
        case ShaderOutcome::BackAsBuilt:
            shader_report = decision.report;
            std::printf("The shader files are back as last built\n");
            std::fflush(stdout);
            lab_request_frames();
            return;
        case ShaderOutcome::ContractBroken:
            glDeleteProgram(program);
            break;
        case ShaderOutcome::Swapped:
            swap_in(program, seen_at);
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
    }
    if (changed)
        reload(forced);
}

void shader_frame_drawn()
{
    if (change_seen_at < 0.0)
        return;
    std::printf("Shaders %s: %s and %s; the new program drew its first frame %.0f ms after %s\n",
                first_swap ? "built" : "reloaded", shader_files[0].watch.path, shader_files[1].watch.path,
                (glfwGetTime() - change_seen_at) * 1000.0, first_swap ? "they were read" : "the change was seen");
    std::fflush(stdout);
    change_seen_at = -1.0;
    first_swap = false;
}
