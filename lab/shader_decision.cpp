#include "shader_decision.h"

#include "compile_log.h"
#include "glsl_source.h"
#include "regular_file.h"

// Choices of the decision:
// - The screening comes after the check for texts already built: those passed it.
//   A refused pair is not kept as built, so that putting the last built texts back
//   brings that build's report back (BackAsBuilt), and the same refused texts saved
//   again are screened again, with the same banner.

namespace {

std::string stale_headline(const std::string& why, bool drawing)
{
    return why + (drawing ? ": the last good program still draws" : ": nothing is drawn until it is fixed");
}

LabReport stale(const std::string& why, bool drawing, const std::vector<std::string>& lines = {})
{
    return {true, stale_headline(why, drawing), lines};
}

// What the path is, or why it was not read.
std::string unreadable(const ShaderText& file)
{
    const std::string what = file.kind == FileKind::Missing ? "is gone"
                             : file.kind == FileKind::Regular
                                 ? "cannot be read" + (file.why.empty() ? "" : ": " + file.why)
                                 : "is " + describe_kind(file.kind) + ", not a shader file";
    return std::string(file.path) + " " + what;
}

// What the build found decides; the contract's errors keep the new program out, its
// warnings and notes go to the banner with the new program drawing.
ShaderDecision judge(const PairBuild& built, bool drawing)
{
    if (!built.linked)
        return {ShaderOutcome::BuildFailed, stale("The shaders do not build", drawing, built.problems)};
    std::vector<std::string> lines;
    bool errors = false;
    for (const ContractFinding& finding : built.findings) {
        errors = errors || finding.grade == ContractGrade::Error;
        lines.push_back(std::string("contract: ") + contract_grade_word(finding.grade) + ": " + finding.text);
    }
    if (errors)
        return {ShaderOutcome::ContractBroken, stale("The shaders break the viewer's contract", drawing, lines)};
    if (lines.empty())
        return {ShaderOutcome::Swapped, {}};
    return {ShaderOutcome::Swapped, {false, "The new program draws, with what the contract check found", lines}};
}

}  // namespace

ShaderText read_shader_text(const char* path, const char* stage)
{
    ShaderText file{path, stage, false, FileKind::Regular, "", ""};
    file.read = read_regular_file(path, kMaxShaderSourceBytes, file.text, file.why) == ReadRefusal::None;
    if (!file.read)
        file.kind = stamp_file(path).kind;
    return file;
}

std::string driver_refusal(const ShaderText& file)
{
    const GlslRefusal refusal = screen_glsl(file.text);
    if (refusal.line == 0)
        return "";
    return describe(source_problem(file.stage, file.path, file.text, refusal.line, refusal.reason));
}

ShaderDecision decide_shader_reload(const ShaderText (&files)[2], bool forced, bool drawing, const LabReport& shown,
                                    ShaderMemory& memory, const PairBuilder& build)
{
    for (const ShaderText& file : files)
        if (!file.read)
            return {ShaderOutcome::Unreadable, stale(unreadable(file), drawing)};
    // A pair is built once per distinct content: a failed one waits for a change (or F5).
    if (!forced && files[0].text == memory.built[0] && files[1].text == memory.built[1]) {
        if (shown.headline == memory.last_build.headline)
            return {ShaderOutcome::Unchanged, shown};
        return {ShaderOutcome::BackAsBuilt, memory.last_build};  // a file moved away and back
    }
    for (const ShaderText& file : files) {
        const std::string refusal = driver_refusal(file);
        if (!refusal.empty())
            return {ShaderOutcome::Refused,
                    stale(std::string(file.path) + " is refused before the driver sees it", drawing, {refusal})};
    }
    const std::string texts[2] = {files[0].text, files[1].text};
    memory.built[0] = texts[0];
    memory.built[1] = texts[1];
    const ShaderDecision decision = judge(build(texts), drawing);
    memory.last_build = decision.report;
    return decision;
}
