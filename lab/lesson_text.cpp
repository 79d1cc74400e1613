// Choices of the reading:
// - Within the hints' section an item starts the next hint; a paragraph or code there
//   belongs to the hint before it (a new line of it), so a hint may show code.
// - As in Markdown, a line indented by four spaces right after a paragraph's line goes
//   on with the paragraph; code starts after a blank line (or a heading, an item).
#include "lesson_text.h"

#include <cctype>
#include <cstddef>
#include <sstream>

namespace {

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string prose(const std::string& s)
{
    std::string text = trimmed(s);
    for (size_t at = text.find("**"); at != std::string::npos; at = text.find("**", at))
        text.erase(at, 2);
    return text;
}

bool is_hints_heading(const std::string& heading)
{
    std::string lower;
    for (char c : heading)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "hints";
}

class Reader {
public:
    LessonText text;

    void line(const std::string& raw)
    {
        if (starts_with(trimmed(raw), "```")) {
            fence();
        } else if (fenced_) {
            extend(raw, first_fenced_line_ ? "" : "\n");
            first_fenced_line_ = false;
        } else if (trimmed(raw).empty()) {
            blank_ = true;
        } else {
            block_line(raw);
            blank_ = false;
        }
    }

private:
    bool hints_ = false;  // in the section headed "Hints"
    bool fenced_ = false, first_fenced_line_ = false;
    bool blank_ = false;  // a blank line came since the last block line
    bool open_ = false;   // the last block takes continuation lines
    TextBlockKind open_kind_ = TextBlockKind::Paragraph;

    bool continues(TextBlockKind kind) const { return open_ && open_kind_ == kind && !blank_; }

    void start(TextBlockKind kind, const std::string& first)
    {
        open_ = kind != TextBlockKind::Heading;
        open_kind_ = kind;
        if (!hints_)
            text.blocks.push_back({kind, first});
        else if (kind == TextBlockKind::Item || text.hints.empty())
            text.hints.push_back(first);
        else
            text.hints.back() += "\n" + first;
    }

    void extend(const std::string& more, const char* joint)
    {
        std::string& into = hints_ ? text.hints.back() : text.blocks.back().text;
        into += joint + more;
    }

    void fence()
    {
        fenced_ = !fenced_;
        if (fenced_) {
            start(TextBlockKind::Code, "");  // within a hint, a new line of it
            first_fenced_line_ = true;
        }
        open_ = false;
        blank_ = false;
    }

    void block_line(const std::string& raw)
    {
        if (starts_with(raw, "# ") && text.title.empty() && text.blocks.empty()) {
            text.title = prose(raw.substr(2));
            open_ = false;
        } else if (starts_with(raw, "#")) {
            const std::string heading = prose(raw.substr(raw.find_first_not_of('#')));
            hints_ = is_hints_heading(heading);
            if (!hints_)
                start(TextBlockKind::Heading, heading);
            open_ = false;
        } else if (starts_with(raw, "- ") || starts_with(raw, "* ")) {
            start(TextBlockKind::Item, prose(raw.substr(2)));
        } else if (continues(TextBlockKind::Item) && starts_with(raw, "  ")) {
            extend(prose(raw), " ");
        } else if (continues(TextBlockKind::Paragraph)) {
            extend(prose(raw), " ");
        } else if (starts_with(raw, "    ")) {
            if (open_ && open_kind_ == TextBlockKind::Code)
                extend(raw.substr(4), blank_ ? "\n\n" : "\n");
            else
                start(TextBlockKind::Code, raw.substr(4));
        } else {
            start(TextBlockKind::Paragraph, prose(raw));
        }
    }
};

}  // namespace

LessonText read_lesson_text(const std::string& markdown)
{
    Reader reader;
    std::istringstream lines(markdown);
    std::string raw;
    while (std::getline(lines, raw)) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        reader.line(raw);
    }
    return reader.text;
}
