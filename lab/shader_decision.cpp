#include "shader_decision.h"

#include <cstring>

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

// " (why)", or "" when no reason is known.
std::string in_parentheses(const std::string& why) { return why.empty() ? "" : " (" + why + ")"; }

// What the path is, or why it was not read, with the system's reason.
std::string unreadable(const ShaderText& file)
{
    std::string what;
    if (file.kind == FileKind::Regular)
        what = "cannot be read" + in_parentheses(file.why);
    else if (file.kind == FileKind::Unreachable)
        what = "cannot be looked at" + in_parentheses(file.why);
    else if (file.kind == FileKind::Missing)
        what = "is gone";
    else
        what = "is " + describe_kind(file.kind) + ", not a shader file";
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
    return describe(source_problem("contract", file.path, file.text, finding.line, message));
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

ShaderText read_shader_text(const char* path, const char* stage)
{
    ShaderText file{path, stage, false, FileKind::Regular, "", ""};
    file.read = read_regular_file(path, kMaxShaderSourceBytes, file.text, file.why) == ReadRefusal::None;
    if (file.read)
        return file;
    const FileStamp stamp = stamp_file(path);
    file.kind = stamp.kind;
    if (stamp.kind == FileKind::Unreachable)
        file.why = std::strerror(stamp.error);  // the look's reason, not the opening's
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
    for (const ShaderText& file : files) {
        if (file.read)
            continue;
        // Said once, however often the reading is tried again.
        const LabReport report = stale(unreadable(file), drawing);
        if (report.headline == shown.headline)
            return {ShaderOutcome::Unchanged, shown};
        return {ShaderOutcome::Unreadable, report};
    }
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
    for (const ShaderText& file : files) {
        const std::string refusal = driver_refusal(file);
        if (!refusal.empty())
            return {ShaderOutcome::Refused,
                    stale(std::string(file.path) + " is refused before the driver sees it", drawing, {refusal})};
    }
    const std::string texts[2] = {files[0].text, files[1].text};
    memory.built[0] = texts[0];
    memory.built[1] = texts[1];
    const ShaderDecision decision = judge(files, build(texts), drawing);
    memory.last_build = decision.report;
    return decision;
}
