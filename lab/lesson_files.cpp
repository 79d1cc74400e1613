// Sections: the lessons' folders; the working folder.
#include "lesson_files.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "lesson_text.h"
#include "whole_file.h"

namespace fs = std::filesystem;

const char* const kLessonsDir = "../lessons";
const char* const kLessonWorkDir = "lesson-work";

namespace {

const char* const pair_files[2][2] = {{"start.vert", "start.frag"}, {"reference.vert", "reference.frag"}};
const char* const work_shaders[2] = {"lighting.vert", "lighting.frag"};

// ---- the lessons' folders ----

bool named_like_a_lesson(const std::string& name)
{
    return name.size() >= 2 && std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::isdigit(static_cast<unsigned char>(name[1]));
}

// Why `name` cannot be a lesson's folder name, or "".
std::string name_problem(const std::string& name)
{
    if (name.size() < 4 || name[2] != '-')
        return "is not named NN-name";
    if (name[0] == '0' && name[1] == '0')
        return "is numbered 00 (lessons count from 01)";
    for (size_t i = 3; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '-' && c != '_')
            return "has a character other than letters, digits, '-' and '_' in its name";
    }
    return "";
}

// The first file the lesson lacks, or "".
std::string missing_file(const std::string& path)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::path(path) / "lesson.md", error))
        return "lesson.md";
    for (const auto& pair : pair_files)
        for (const char* file : pair)
            if (!fs::is_regular_file(fs::path(path) / file, error))
                return file;
    return "";
}

std::string title_of(const std::string& text_file, const std::string& name)
{
    std::string text;
    if (!read_whole_file(text_file, text))
        return name;
    const std::string title = read_lesson_text(text).title;
    return title.empty() ? name : title;
}

// ---- the working folder ----

bool same_file(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

// True when the folder, or a file of it, is the repository's.
bool is_the_repositorys(const WorkFolder& folder, const std::string (&repository_shaders)[2])
{
    for (int stage = 0; stage < 2; ++stage)
        if (same_file(folder.shaders[stage], repository_shaders[stage]) ||
            same_file(folder.path, fs::path(repository_shaders[stage]).parent_path()))
            return true;
    return false;
}

}  // namespace

std::string lesson_shader(const LessonFolder& lesson, LessonPair pair, int stage)
{
    return (fs::path(lesson.path) / pair_files[pair == LessonPair::Start ? 0 : 1][stage]).generic_string();
}

std::string lesson_text_file(const LessonFolder& lesson)
{
    return (fs::path(lesson.path) / "lesson.md").generic_string();
}

std::vector<LessonFolder> find_lessons(const std::string& dir, std::vector<std::string>& problems)
{
    std::vector<LessonFolder> lessons;
    std::error_code error;
    fs::directory_iterator entries(dir, error);
    if (error) {
        problems.push_back(dir + " cannot be read: " + error.message());
        return lessons;
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error) && named_like_a_lesson(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = (fs::path(dir) / name).generic_string();
        const std::string bad_name = name_problem(name);
        const std::string missing = bad_name.empty() ? missing_file(path) : "";
        const int number = (name[0] - '0') * 10 + (name[1] - '0');
        if (!bad_name.empty()) {
            problems.push_back(path + " " + bad_name + ": it is left out");
        } else if (!missing.empty()) {
            problems.push_back(path + " has no " + missing + ": it is left out");
        } else if (lesson_numbered(lessons, number)) {
            problems.push_back(path + " is lesson " + std::to_string(number) + " too, after " +
                               lesson_numbered(lessons, number)->path + ": it is left out");
        } else {
            LessonFolder lesson{number, name, path, ""};
            lesson.title = title_of(lesson_text_file(lesson), name);
            lessons.push_back(lesson);
        }
    }
    return lessons;
}

const LessonFolder* lesson_numbered(const std::vector<LessonFolder>& lessons, int number)
{
    for (const LessonFolder& lesson : lessons)
        if (lesson.number == number)
            return &lesson;
    return nullptr;
}

bool prepare_work_folder(const LessonFolder& lesson, const std::string& work_root,
                         const std::string (&repository_shaders)[2], WorkFolder& folder, std::string& said)
{
    folder.path = (fs::path(work_root) / lesson.name).generic_string();
    for (int stage = 0; stage < 2; ++stage)
        folder.shaders[stage] = (fs::path(folder.path) / work_shaders[stage]).generic_string();
    folder.passed = (fs::path(folder.path) / "lesson-passed.txt").generic_string();

    std::error_code error;
    fs::create_directories(folder.path, error);
    if (error || !fs::is_directory(folder.path, error)) {
        said = folder.path + " cannot be made: " + (error ? error.message() : "something else is there");
        return false;
    }
    if (is_the_repositorys(folder, repository_shaders)) {
        said = folder.path + " holds the repository's own " + repository_shaders[0] + " or " + repository_shaders[1] +
               " (a link to them): a lesson never writes over those; remove it and start the lesson again";
        return false;
    }
    std::vector<std::string> kept, copied;
    for (int stage = 0; stage < 2; ++stage) {
        const std::string& file = folder.shaders[stage];
        if (fs::exists(file, error)) {
            if (!fs::is_regular_file(file, error)) {
                said = file + " is not a file: remove it and start the lesson again";
                return false;
            }
            kept.push_back(work_shaders[stage]);
            continue;
        }
        std::string text, write_error;
        const std::string start = lesson_shader(lesson, LessonPair::Start, stage);
        if (!read_whole_file(start, text)) {
            said = start + " cannot be read";
            return false;
        }
        if (!write_whole_file(file, text, write_error)) {
            said = write_error;
            return false;
        }
        copied.push_back(work_shaders[stage]);
    }
    const std::string lesson_name = "Lesson " + std::to_string(lesson.number) + ": ";
    if (copied.empty())
        said = lesson_name + "keeping your work in " + folder.path + " (lighting.vert and lighting.frag are yours, " +
               "as you left them; remove the folder to start the lesson afresh)";
    else if (kept.empty())
        said = lesson_name + "your files are " + folder.path + "/lighting.vert and lighting.frag, the lesson's start";
    else
        said = lesson_name + "keeping your " + kept[0] + " in " + folder.path + "; " + copied[0] +
               " is the lesson's start again (it was missing)";
    return true;
}

std::string pass_line(const LessonFolder& lesson, const std::string& when)
{
    return "Lesson " + std::to_string(lesson.number) + ", " + lesson.title + ": passed on " + when +
           ", every view as the reference draws it\n";
}

bool note_pass(const WorkFolder& folder, const LessonFolder& lesson, const std::string& when, std::string& error)
{
    return write_whole_file(folder.passed, pass_line(lesson, when), error);
}
