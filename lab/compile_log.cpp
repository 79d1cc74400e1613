#include "compile_log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "glsl_source.h"

namespace {

// Digits at `pos`, read into `value`; the position after them, or npos when none.
size_t read_number(const std::string& text, size_t pos, int& value)
{
    size_t end = pos;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) && end - pos < 9)
        ++end;
    if (end == pos)
        return std::string::npos;
    value = std::stoi(text.substr(pos, end - pos));
    return end;
}

size_t skip_spaces(const std::string& text, size_t pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

// Reads "S:L(C):", "S:L:" or "S(L) :" at `pos` (S the source string's number): the
// line into `line`, and the position after the place's colon, or npos.
size_t read_place(const std::string& text, size_t pos, int& line)
{
    int source = 0, column = 0;
    pos = read_number(text, pos, source);
    if (pos == std::string::npos || pos >= text.size())
        return std::string::npos;
    if (text[pos] == ':') {
        pos = read_number(text, pos + 1, line);
        if (pos == std::string::npos)
            return std::string::npos;
        if (pos < text.size() && text[pos] == '(') {
            pos = read_number(text, pos + 1, column);
            if (pos == std::string::npos || pos >= text.size() || text[pos] != ')')
                return std::string::npos;
            ++pos;
        }
    } else if (text[pos] == '(') {
        pos = read_number(text, pos + 1, line);
        if (pos == std::string::npos || pos >= text.size() || text[pos] != ')')
            return std::string::npos;
        pos = skip_spaces(text, pos + 1);
    } else {
        return std::string::npos;
    }
    if (pos >= text.size() || text[pos] != ':')
        return std::string::npos;
    return skip_spaces(text, pos + 1);
}

// The source's lines, indexed once for every problem of a log.
struct SourceIndex {
    const std::string& source;
    std::vector<size_t> starts;                   // where each line starts
    std::unordered_map<int, int> file_lines;      // a compiler's line number: the first file line it names
};

SourceIndex index_source(const std::string& source)
{
    SourceIndex index{source, {0}, {}};
    for (size_t at = source.find('\n'); at != std::string::npos; at = source.find('\n', at + 1))
        index.starts.push_back(at + 1);
    const std::vector<int> numbers = compiler_line_numbers(source);
    for (size_t i = 0; i < numbers.size(); ++i)
        index.file_lines.emplace(numbers[i], static_cast<int>(i) + 1);
    return index;
}

// Line `number` (1-based) of the source, without its line end; empty when there is none.
std::string source_line_at(const SourceIndex& index, int number)
{
    if (number < 1 || static_cast<size_t>(number) > index.starts.size())
        return "";
    const size_t start = index.starts[static_cast<size_t>(number) - 1];
    const size_t end = std::min(index.source.find('\n', start), index.source.size());
    std::string line = index.source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

ShaderProblem read_line(const std::string& text, const std::string& stage, const std::string& file,
                        const SourceIndex& index)
{
    ShaderProblem problem{stage, file, 0, text, "", 0};
    // "ERROR: 0:12: ..." and "WARNING: 0:12: ...": the grade goes with the message.
    std::string grade;
    size_t start = 0;
    for (const char* prefix : {"ERROR: ", "WARNING: "}) {
        const std::string p = prefix;
        if (text.compare(0, p.size(), p) == 0) {
            grade = p.substr(0, p.size() - 2);
            start = p.size();
        }
    }
    int line = 0;
    const size_t rest = read_place(text, start, line);
    if (rest == std::string::npos)
        return problem;
    const auto file_line = index.file_lines.find(line);
    problem.line = file_line == index.file_lines.end() ? line : file_line->second;
    problem.compiler_line = problem.line == line ? 0 : line;
    problem.message =
        grade.empty() ? text.substr(rest) : (grade == "ERROR" ? "error: " : "warning: ") + text.substr(rest);
    problem.source_line = source_line_at(index, problem.line);
    return problem;
}

}  // namespace

std::vector<ShaderProblem> read_compile_log(const std::string& log, const std::string& stage, const std::string& file,
                                            const std::string& source)
{
    const SourceIndex index = index_source(source);
    std::vector<ShaderProblem> problems;
    std::istringstream lines(log);
    std::string text;
    while (std::getline(lines, text)) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        if (text.empty())
            continue;
        ShaderProblem problem = read_line(text, stage, file, index);
        // Mesa lists a call's candidates as more lines at the same place, their text
        // indented after the grade: they belong to the message above.
        const size_t grade_end = problem.message.find(": ");
        const bool more = grade_end != std::string::npos && problem.message.compare(grade_end, 3, ":  ") == 0;
        if (more && !problems.empty() && problems.back().line == problem.line) {
            problems.back().message +=
                "\n" + problem.message.substr(problem.message.find_first_not_of(' ', grade_end + 1));
            continue;
        }
        problems.push_back(problem);
    }
    return problems;
}

ShaderProblem source_problem(const std::string& stage, const std::string& file, const std::string& source, int line,
                             const std::string& message)
{
    return {stage, file, line, message, source_line_at(index_source(source), line), 0};
}

namespace {

bool is_control(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7f'; }

std::string hex_escape(char c)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string describe(const ShaderProblem& problem)
{
    std::string text;
    if (!problem.file.empty())
        text += problem.file + ":";
    if (problem.line > 0)
        text += std::to_string(problem.line) + ":";
    if (!text.empty())
        text += " ";
    std::string message = problem.message;
    for (size_t at = message.find('\n'); at != std::string::npos; at = message.find('\n', at + 1))
        message.insert(at + 1, "    ");
    text += problem.stage;
    if (problem.compiler_line)
        text += " (line " + std::to_string(problem.compiler_line) + " by its #line)";
    text += ": " + message;
    if (problem.source_line.empty())
        return text;
    // A NUL byte shown as \0 (the console's and the banner's text would end at it), any
    // other control character but a tab as \xNN: a file that is not text must not move
    // the terminal's cursor or set its colours.
    std::string quoted;
    for (const char c : problem.source_line.substr(0, kQuotedChars))
        quoted += c == '\0' ? std::string("\\0") : is_control(c) ? hex_escape(c) : std::string(1, c);
    return text + "\n    " + std::to_string(problem.line) + " | " + quoted +
           (problem.source_line.size() > kQuotedChars ? " ..." : "");
}

std::vector<std::string> banner_share(const std::vector<std::string>& lines)
{
    if (lines.size() <= kBannerLines)
        return lines;
    std::vector<std::string> share(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(kBannerLines));
    share.push_back("... and " + std::to_string(lines.size() - kBannerLines) + " more: the console has every one");
    return share;
}
