#include "compile_log.h"

#include <cctype>
#include <sstream>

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

ShaderProblem read_line(const std::string& text, const std::string& stage, const std::string& file,
                        const std::string& source)
{
    ShaderProblem problem{stage, file, 0, text, ""};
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
    problem.line = line;
    problem.message =
        grade.empty() ? text.substr(rest) : (grade == "ERROR" ? "error: " : "warning: ") + text.substr(rest);
    problem.source_line = source_line_at(source, line);
    return problem;
}

}  // namespace

std::string source_line_at(const std::string& source, int number)
{
    std::istringstream lines(source);
    std::string line;
    for (int i = 1; std::getline(lines, line); ++i) {
        if (i == number) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
    }
    return "";
}

std::vector<ShaderProblem> read_compile_log(const std::string& log, const std::string& stage, const std::string& file,
                                            const std::string& source)
{
    std::vector<ShaderProblem> problems;
    std::istringstream lines(log);
    std::string text;
    while (std::getline(lines, text)) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        if (text.empty())
            continue;
        ShaderProblem problem = read_line(text, stage, file, source);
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
    text += problem.stage + ": " + message;
    if (!problem.source_line.empty())
        text += "\n    " + std::to_string(problem.line) + " | " + problem.source_line;
    return text;
}
