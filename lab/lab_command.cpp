#include "lab_command.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "lesson_files.h"

namespace fs = std::filesystem;

const char* const kLabUsage =
    "usage: spotscene_lab                        the lab on ../lighting.vert and ../lighting.frag\n"
    "       spotscene_lab --lesson N             the lab on lesson N (its working folder under lesson-work/)\n"
    "       spotscene_lab --check-lesson N DIR   grade DIR/lighting.vert and DIR/lighting.frag against lesson N\n"
    "                                            (no window; exit status 0 when every view passes, 1 otherwise)\n"
    "       spotscene_lab --lessons              list the lessons of ../lessons\n";

namespace {

// A lesson number: one or two digits, 1 to 99.
bool read_number(const char* text, int& number)
{
    const size_t length = std::strlen(text);
    if (length == 0 || length > 2)
        return false;
    number = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
    }
    return number >= 1;
}

}  // namespace

bool read_lab_command(int argc, const char* const* argv, LabCommand& command, std::string& error)
{
    command = LabCommand();
    if (argc <= 1)
        return true;
    const std::string option = argv[1];
    const int operands = argc - 2;
    if ((option == "--help" || option == "-h") && operands == 0) {
        command.mode = LabMode::Help;
    } else if (option == "--lessons" && operands == 0) {
        command.mode = LabMode::ListLessons;
    } else if (option == "--lesson" && operands == 1) {
        command.mode = LabMode::Lesson;
    } else if (option == "--check-lesson" && operands == 2) {
        command.mode = LabMode::CheckLesson;
        command.dir = argv[3];
    } else {
        error = option == "--lesson"         ? "--lesson takes a lesson's number"
                : option == "--check-lesson" ? "--check-lesson takes a lesson's number and a folder"
                                             : "unknown arguments, starting " + option;
        return false;
    }
    if ((command.mode == LabMode::Lesson || command.mode == LabMode::CheckLesson) &&
        !read_number(argv[2], command.lesson)) {
        error = std::string("a lesson's number is 1 to 99, not \"") + argv[2] + "\"";
        return false;
    }
    return true;
}

void work_where_the_lessons_are(const char* program, LabCommand& command)
{
    std::error_code error;
    if (fs::is_directory(kLessonsDir, error) || !program)
        return;
    const fs::path own = fs::path(program).parent_path();
    if (own.empty() || !fs::is_directory(own / kLessonsDir, error))
        return;
    if (!command.dir.empty())
        command.dir = fs::absolute(command.dir, error).string();
    fs::current_path(own, error);
}
