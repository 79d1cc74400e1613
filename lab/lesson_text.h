// A lesson's text: its lesson.md read into what the lab's Lesson tab shows, the title,
// the blocks of the text and the hints, one at a time on request. No GL.
//
// The Markdown it reads is a small part of it, all a lesson needs: "# " the title (the
// first line of that form), "## " a section's heading, paragraphs (lines joined until a
// blank line), code (lines indented by four spaces, or fenced by ```), and items
// ("- " or "* ", continued on lines indented by two). The items of a section headed
// "Hints" are the hints, in their order; the section itself is not in the text.
// `**` is dropped; backticks stay, as the learner types the names between them.
#pragma once

#include <string>
#include <vector>

enum class TextBlockKind { Heading, Paragraph, Code, Item };

struct TextBlock {
    TextBlockKind kind;
    std::string text;  // a code block's lines joined by '\n', the others' by spaces
};

struct LessonText {
    std::string title;               // empty when the file has no "# " line
    std::vector<TextBlock> blocks;   // in order, without the title and the hints
    std::vector<std::string> hints;  // in order
};

LessonText read_lesson_text(const std::string& markdown);
