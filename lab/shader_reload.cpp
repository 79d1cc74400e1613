#include "shader_reload.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "banner.h"
#include "compile_log.h"
#include "file_watch.h"
#include "glsl_source.h"
#include "lab_state.h"
#include "program.h"
#include "regular_file.h"
#include "shader_contract.h"
#include "shader_loader.h"

// Choices of the reload:
// - A change is compiled once per distinct content: a failed pair is not compiled
//   again until one of its files changes (or F5).
// - The files are read as regular files of at most kMaxShaderSourceBytes, every byte
//   (a NUL byte is refused by the screening, not cut at), and screened (screen_glsl)
//   before the driver is handed them: a refused text is not recorded as compiled, so
//   the last build's report comes back with its text.
// - The program swaps in only after its compile, its link and the contract check
//   pass (the check's errors keep it out; its warnings and notes go to the banner
//   with the new program drawing); the old one is deleted then, and the names are
//   looked up again (the blocks are bound at every draw).

namespace {

struct ShaderFile {
    const char* stage;
    WatchedFile watch;
    std::string compiled;  // the text last compiled (or tried)
};
// In BuildProgram's order of stages: vertex, fragment.
ShaderFile shader_files[] = {
    {"vertex shader", {lighting_vertex_shader, {}, {}}, ""},
    {"fragment shader", {lighting_frag_shader, {}, {}}, ""},
};

double change_seen_at = -1.0;  // glfwGetTime() of the poll that started the swap
bool first_swap = true;        // the start's build, before any reload
LabReport last_build;          // what the last build of the two texts found

// The file's bytes, or false with why not when it cannot be read as a regular file.
bool read_text(const ShaderFile& file, std::string& text, std::string& why)
{
    return read_regular_file(file.watch.path, kMaxShaderSourceBytes, text, why) == ReadRefusal::None;
}

// A linked program from the two texts, or 0 with the problems.
GLuint build_program(const std::string (&texts)[2], std::vector<ShaderProblem>& problems)
{
    const char* const sources[2] = {texts[0].c_str(), texts[1].c_str()};
    return BuildProgram(sources, [&](int stage, const std::string& log) {
        const std::vector<ShaderProblem> found =
            stage < 2 ? read_compile_log(log, shader_files[stage].stage, shader_files[stage].watch.path, texts[stage])
                      : read_compile_log(log, "link", "", "");
        problems.insert(problems.end(), found.begin(), found.end());
    });
}

std::vector<std::string> describe_all(const std::vector<ShaderProblem>& problems)
{
    std::vector<std::string> lines;
    for (const ShaderProblem& p : problems)
        lines.push_back(describe(p));
    return lines;
}

std::string stale_headline(const std::string& why)
{
    return why + (lighting_program ? ": the last good program still draws" : ": nothing is drawn until it is fixed");
}

// False, with the banner saying why, when a text must not reach the driver.
bool screened(const std::string (&texts)[2])
{
    for (int i = 0; i < 2; ++i) {
        const GlslRefusal refusal = screen_glsl(texts[i]);
        if (refusal.line == 0)
            continue;
        const ShaderFile& file = shader_files[i];
        const std::string path = file.watch.path;
        publish(shader_report, true, stale_headline(path + " is refused before the driver sees it"),
                {describe(source_problem(file.stage, path, texts[i], refusal.line, refusal.reason))});
        return false;
    }
    return true;
}

// Reads both files and, when their texts are new (or `forced`), builds and swaps.
void reload(bool forced)
{
    const double seen_at = glfwGetTime();
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
        std::string why;
        if (!read_text(shader_files[i], texts[i], why)) {
            const FileKind kind = stamp_file(shader_files[i].watch.path).kind;
            const std::string what = kind == FileKind::Missing   ? "is gone"
                                     : kind == FileKind::Regular ? "cannot be read: " + why
                                                                 : "is " + describe_kind(kind) + ", not a shader file";
            publish(shader_report, true, stale_headline(std::string(shader_files[i].watch.path) + " " + what));
            return;
        }
    }
    if (!forced && texts[0] == shader_files[0].compiled && texts[1] == shader_files[1].compiled) {
        // Back as they were built (a file moved away and back): that build's report stands.
        if (shader_report.headline != last_build.headline) {
            shader_report = last_build;
            std::printf("The shader files are back as last built\n");
            std::fflush(stdout);
            lab_request_frames();
        }
        return;
    }
    if (!screened(texts))
        return;
    for (int i = 0; i < 2; ++i)
        shader_files[i].compiled = texts[i];

    std::vector<ShaderProblem> problems;
    const GLuint program = build_program(texts, problems);
    if (!program) {
        publish(shader_report, true, stale_headline("The shaders do not build"), describe_all(problems));
        last_build = shader_report;
        return;
    }
    const std::vector<ContractFinding> findings = check_shader_contract(program, texts[0], texts[1]);
    std::vector<std::string> lines;
    bool errors = false;
    for (const ContractFinding& finding : findings) {
        errors = errors || finding.grade == ContractGrade::Error;
        lines.push_back(std::string("contract: ") + contract_grade_word(finding.grade) + ": " + finding.text);
    }
    if (errors) {
        glDeleteProgram(program);
        publish(shader_report, true, stale_headline("The shaders break the viewer's contract"), lines);
        last_build = shader_report;
        return;
    }
    glDeleteProgram(lighting_program);
    lighting_program = program;
    look_up_lighting_names();
    change_seen_at = seen_at;
    if (lines.empty())
        clear_report(shader_report);
    else
        publish(shader_report, false, "The new program draws, with what the contract check found", lines);
    last_build = shader_report;
}

}  // namespace

void start_shaders()
{
    for (ShaderFile& file : shader_files)
        mark_handled(file.watch);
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
