#include "lab_command.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "lesson_files.h"

namespace fs = std::filesystem;

const char* const kLabUsage =
    "usage: spotscene_lab [WATCH]                the lab on ../lighting.vert and ../lighting.frag\n"
    "       spotscene_lab --lesson N [WATCH]     the lab on lesson N (its working folder under lesson-work/)\n"
    "       spotscene_lab --check-lesson N DIR   grade DIR/lighting.vert and DIR/lighting.frag against lesson N\n"
    "                                            (no window; exit status 0 when every view passes, 1 otherwise)\n"
    "       spotscene_lab --lessons              list the lessons of ../lessons\n"
    "WATCH: --watch=looks (the regular looks at the files alone, no change notices)\n"
    "       or --watch=notices (the system's change notices alone)\n";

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

// The mode and its operands, from `args` (the command line without --watch=).
bool read_mode(const std::vector<const char*>& args, LabCommand& command, std::string& error)
{
    if (args.empty())
        return true;
    const std::string option = args[0];
    const size_t operands = args.size() - 1;
    if ((option == "--help" || option == "-h") && operands == 0) {
        command.mode = LabMode::Help;
    } else if (option == "--lessons" && operands == 0) {
        command.mode = LabMode::ListLessons;
    } else if (option == "--lesson" && operands == 1) {
        command.mode = LabMode::Lesson;
    } else if (option == "--check-lesson" && operands == 2) {
        command.mode = LabMode::CheckLesson;
        command.dir = args[2];
    } else {
        error = option == "--lesson"         ? "--lesson takes a lesson's number"
                : option == "--check-lesson" ? "--check-lesson takes a lesson's number and a folder"
                                             : "unknown arguments, starting " + option;
        return false;
    }
    if ((command.mode == LabMode::Lesson || command.mode == LabMode::CheckLesson) &&
        !read_number(args[1], command.lesson)) {
        error = std::string("a lesson's number is 1 to 99, not \"") + args[1] + "\"";
        return false;
    }
    return true;
}

constexpr char kWatchOption[] = "--watch=";

// --watch=WAY's WAY.
bool read_watch(const std::string& way, LabWatch& watch, std::string& error)
{
    if (way == "looks")
        watch = LabWatch::Looks;
    else if (way == "notices")
        watch = LabWatch::Notices;
    else
        error = "--watch= takes looks or notices, not \"" + way + "\"";
    return error.empty();
}

}  // namespace

bool read_lab_command(int argc, const char* const* argv, LabCommand& command, std::string& error)
{
    command = LabCommand();
    // --watch= is taken out wherever it stands; the rest is read by its place.
    std::vector<const char*> rest;
    bool watch_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(kWatchOption, 0) != 0) {
            rest.push_back(argv[i]);
            continue;
        }
        if (watch_given) {
            error = "--watch= is given once";
            return false;
        }
        if (!read_watch(arg.substr(sizeof kWatchOption - 1), command.watch, error))
            return false;
        watch_given = true;
    }
    if (!read_mode(rest, command, error))
        return false;
    if (watch_given && command.mode != LabMode::Workbench && command.mode != LabMode::Lesson) {
        error = "--watch= is for the lab's window: the workbench or --lesson";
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
