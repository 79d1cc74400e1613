#include "shader_decision.h"

namespace {

std::string stale_headline(const std::string& why, bool drawing)
{
    return why + (drawing ? ": the last good program still draws" : ": nothing is drawn until it is fixed");
}

LabReport stale(const std::string& why, bool drawing, const std::vector<std::string>& lines = {})
{
    return {true, stale_headline(why, drawing), lines};
}

// The path and why it was not read, with the system's word for the error it gave.
std::string unreadable(const ShaderText& file)
{
    std::string what;
    if (file.kind == FileKind::Regular) {
        what = "cannot be read" + error_reason(file.error);
    } else {
        FileStamp stamp;
        stamp.kind = file.kind;
        stamp.error = file.error;
        const bool gone = file.kind == FileKind::Missing || file.kind == FileKind::Unreachable;
        what = describe_stamp(stamp) + (gone ? "" : ", not a shader file");
    }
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
    // A pair is built once per distinct content: a failed one waits for a change (or F5).
    if (!forced && files[0].text == memory.built[0] && files[1].text == memory.built[1]) {
        if (shown.headline == memory.last_build.headline)
            return {ShaderOutcome::Unchanged, shown};
        return {ShaderOutcome::BackAsBuilt, memory.last_build};  // a file moved away and back
    }
    const std::string texts[2] = {files[0].text, files[1].text};
    memory.built[0] = texts[0];
    memory.built[1] = texts[1];
    const ShaderDecision decision = judge(build(texts), drawing);
    memory.last_build = decision.report;
    return decision;
}
