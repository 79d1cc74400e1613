#include "shader_decision.h"

#include "compile_log.h"

namespace {

std::string stale_headline(const std::string& why, bool drawing)
{
    return why + (drawing ? ": the last good program still draws" : ": nothing is drawn until it is fixed");
}

LabReport stale(const std::string& why, bool drawing, const std::vector<std::string>& lines = {})
{
    return {true, stale_headline(why, drawing), lines};
}

std::string unreadable(const ShaderText& file)
{
    const std::string what = file.kind == FileKind::Missing ? "is gone"
                             : file.kind == FileKind::Regular
                                 ? "cannot be read"
                                 : "is " + describe_kind(file.kind) + ", not a shader file";
    return std::string(file.path) + " " + what;
}

// A finding as the compiler's problems read: at the declaration it is about, with
// that line of the source below it, when the name is declared.
std::string finding_line(const ContractFinding& finding, const ShaderText (&files)[2])
{
    const std::string message = std::string(contract_grade_word(finding.grade)) + ": " + finding.text;
    if (finding.stage < 0 || finding.stage > 1)
        return "contract: " + message;
    const ShaderText& file = files[finding.stage];
    return describe(ShaderProblem{"contract", file.path, finding.line, message, source_line_at(file.text, finding.line)});
}

// What the build found decides: the contract's errors and a trial over the budget keep
// the new program out; the contract's warnings and notes go to the banner with the new
// program drawing.
ShaderDecision judge(const ShaderText (&files)[2], const PairBuild& built, bool drawing)
{
    if (!built.linked)
        return {ShaderOutcome::BuildFailed, stale("The shaders do not build", drawing, built.problems)};
    std::vector<std::string> lines;
    bool errors = false;
    for (const ContractFinding& finding : built.findings) {
        errors = errors || finding.grade == ContractGrade::Error;
        lines.push_back(finding_line(finding, files));
    }
    if (errors)
        return {ShaderOutcome::ContractBroken, stale("The shaders break the viewer's contract", drawing, lines)};
    if (built.trial.too_slow) {
        lines.insert(lines.begin(), trial_measure(built.trial));
        return {ShaderOutcome::TooSlow, stale("The new program " + slow_frame(built.trial), drawing, lines)};
    }
    if (lines.empty())
        return {ShaderOutcome::Swapped, {}};
    return {ShaderOutcome::Swapped, {false, "The new program draws, with what the contract check found", lines}};
}

}  // namespace

ShaderDecision decide_shader_reload(const ShaderText (&files)[2], bool forced, bool drawing, const LabReport& shown,
                                    ShaderMemory& memory, const PairBuilder& build)
{
    for (const ShaderText& file : files)
        if (!file.read)
            return {ShaderOutcome::Unreadable, stale(unreadable(file), drawing)};
    // An empty file waits out its grace, and is then said to be empty once.
    for (const ShaderText& file : files) {
        if (!file.text.empty())
            continue;
        if (!forced && file.empty_seconds < kEmptyGraceSeconds)
            return {ShaderOutcome::Unchanged, shown};
        const LabReport empty = stale(std::string(file.path) + " is empty", drawing);
        if (!forced && shown.headline == empty.headline)
            return {ShaderOutcome::Unchanged, shown};
        return {ShaderOutcome::Empty, empty};
    }
    // A pair is built once per distinct content: a failed one waits for a change (or F5).
    if (!forced && files[0].text == memory.built[0] && files[1].text == memory.built[1]) {
        if (shown.headline == memory.last_build.headline)
            return {ShaderOutcome::Unchanged, shown};
        return {ShaderOutcome::BackAsBuilt, memory.last_build};  // a file moved away and back
    }
    const std::string texts[2] = {files[0].text, files[1].text};
    memory.built[0] = texts[0];
    memory.built[1] = texts[1];
    const ShaderDecision decision = judge(files, build(texts), drawing);
    memory.last_build = decision.report;
    return decision;
}
