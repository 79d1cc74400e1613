// Sections: the fields (the records' own table, records.h, and the light switch; one
// list drives both writing and reading); numbers as text; writing; reading into a
// draft, committed only when the whole file is good.
#include "presets.h"

#include <GL/glew.h>

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "records.h"
#include "regular_file.h"
#include "scene_values.h"
#include "user_uniforms.h"
#include "whole_file.h"

namespace {

// ---- the fields ----

// A line's field: the light switch (in lightOn, from 0 to 1), or a field of the record
// (records.h), whose kind and range it keeps to.
struct Field {
    const char* name;
    const RecordField* field;  // null for the switch
};

// "light" or "material", and its fields in the order they are written: a light's
// switch, then its record's fields.
struct Group {
    const char* word;
    std::vector<Field> fields;
};

std::vector<Field> fields_of(const RecordTable& table, bool with_switch)
{
    std::vector<Field> fields;
    if (with_switch)
        fields.push_back({"on", nullptr});
    for (int i = 0; i < table.field_count; ++i)
        fields.push_back({table.fields[i].name, &table.fields[i]});
    return fields;
}

const Group groups[] = {
    {"light", fields_of(light_table, true)},
    {"material", fields_of(material_table, false)},
};

std::size_t record_count(const LabValues& records, std::size_t group)
{
    return group == 0 ? records.lights.size() : records.materials.size();
}

void* record_of(LabValues& records, std::size_t group, std::size_t index)
{
    return group == 0 ? static_cast<void*>(&records.lights[index]) : static_cast<void*>(&records.materials[index]);
}

// A switch's or a light type's number is a whole one.
bool whole(const Field& f) { return !f.field || f.field->kind == FieldKind::LightType; }
int count_of(const Field& f) { return f.field ? f.field->count : 1; }
float low_of(const Field& f) { return f.field ? f.field->low : 0.0f; }
float high_of(const Field& f) { return f.field ? f.field->high : 1.0f; }

float value_of(LabValues& records, std::size_t g, std::size_t index, const Field& f, int k)
{
    return f.field ? field_value(record_of(records, g, index), *f.field, k) : static_cast<float>(records.on[index]);
}

void set_value(LabValues& records, std::size_t g, std::size_t index, const Field& f, int k, float value)
{
    if (f.field)
        set_field_value(record_of(records, g, index), *f.field, k, value);
    else
        records.on[index] = static_cast<GLint>(value);
}

// ---- numbers as text ----

// True when `word` is one number and nothing more; one beyond the type's range reads
// as infinite. A float, or a double (exact for every int).
template <typename Number>
bool read_number(const std::string& word, Number& value)
{
    const char* end = word.data() + word.size();
    const auto result = fast_float::from_chars(word.data(), end, value);
    if (result.ec == std::errc::result_out_of_range)
        value = std::numeric_limits<Number>::infinity();
    return result.ptr == end && (result.ec == std::errc() || result.ec == std::errc::result_out_of_range);
}

bool read_float(const std::string& word, float& value) { return read_number(word, value); }

}  // namespace

std::string float_text(float value)
{
    // An exponent only where plain digits would be long: 90 is "90", not "9e+01".
    const float size = std::fabs(value);
    const bool exponent_allowed = size >= 1e9f || (size != 0.0f && size < 1e-4f);
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        float back = 0.0f;
        const bool exact = read_float(text, back) && std::memcmp(&back, &value, sizeof value) == 0;
        if (exact && (exponent_allowed || !std::strchr(text, 'e')))
            break;
    }
    return text;
}

// ---- writing ----

std::string preset_text()
{
    LabValues records = current_values();
    std::string text = "# spotscene lab preset: every light and material, one field a line\n";
    for (std::size_t g = 0; g < 2; ++g) {
        for (std::size_t i = 0; i < record_count(records, g); ++i) {
            for (const Field& field : groups[g].fields) {
                text += std::string(groups[g].word) + " " + std::to_string(i) + " " + field.name;
                for (int k = 0; k < count_of(field); ++k) {
                    const float number = value_of(records, g, i, field, k);
                    text += " " + (whole(field) ? std::to_string(static_cast<GLint>(number)) : float_text(number));
                }
                text += "\n";
            }
        }
    }
    for (const UserUniform& u : records.uniforms) {
        if (!u.in_use)
            continue;
        text += std::string("uniform ") + u.name + " " + u.type->glsl;
        for (int k = 0; k < u.type->count; ++k)
            text +=
                " " + (u.type->kind == UniformKind::Number ? float_text(u.numbers[k]) : std::to_string(u.wholes[k]));
        text += "\n";
    }
    return text;
}

bool save_preset(const std::string& path, std::string& error)
{
    // Whole or not at all: a write that fails (a full disk) leaves the old preset as it was.
    return write_whole_file(path, preset_text(), error);
}

// ---- reading ----

namespace {

std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// Reads one field's numbers into record `index` of group `g`; "" when they are good,
// else what is wrong.
std::string read_field(const std::vector<std::string>& words, LabValues& draft, std::size_t g, std::size_t index,
                       const Field& field)
{
    const int count = count_of(field);
    const int given = static_cast<int>(words.size()) - 3;
    if (given != count)
        return "takes " + std::to_string(count) + (count == 1 ? " number" : " numbers") + ", not " +
               std::to_string(given);
    const float low = low_of(field), high = high_of(field);
    for (int k = 0; k < count; ++k) {
        const std::string& word = words[3 + static_cast<std::size_t>(k)];
        float number = 0.0f;
        if (!read_float(word, number))
            return "\"" + word + "\" is not a number";
        if (!std::isfinite(number))
            return "\"" + word + "\" is not a finite number";
        if (whole(field) && (number != std::floor(number) || number < low || number > high))
            return "\"" + word + "\" is not a whole number from " + float_text(low) + " to " + float_text(high);
        if (high == kNoLimit && number < low)
            return word + " is below " + float_text(low);
        if (number < low || number > high)
            return word + " is outside " + float_text(low) + " to " + float_text(high);
        set_value(draft, g, index, field, k, number);
    }
    return "";
}

std::string names_of(const Group& group)
{
    std::string names;
    for (const Field& field : group.fields)
        names += std::string(names.empty() ? "" : ", ") + field.name;
    return names;
}

// Where field `f` of record `index` of group `g` sits in the order preset_text writes.
std::size_t slot_of(const LabValues& records, std::size_t g, std::size_t index, std::size_t f)
{
    const std::size_t before = g == 0 ? 0 : records.lights.size() * groups[0].fields.size();
    return before + index * groups[g].fields.size() + f;
}

bool is_glsl_name(const std::string& word)
{
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0])))
        return false;
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A line "uniform NAME TYPE numbers" of one of your own uniforms (user_uniforms.h), kept
// by its name and type whether or not the program drawing has it; "" when good.
std::string read_uniform(const std::vector<std::string>& words, int number, LabValues& draft,
                         std::vector<std::pair<std::string, int>>& seen)
{
    if (words.size() < 4)
        return "a uniform line needs a name, a type and its numbers";
    if (!is_glsl_name(words[1]))
        return "\"" + words[1] + "\" is not a GLSL name";
    const UniformType* type = uniform_type_named(words[2]);
    if (!type)
        return "\"" + words[2] + "\" is not a type your uniforms get a control for (" + uniform_type_names() + ")";
    const std::string what = "uniform " + words[1] + " " + words[2];
    for (const auto& given : seen)
        if (given.first == what)
            return what + " is given twice (first on line " + std::to_string(given.second) + ")";
    seen.emplace_back(what, number);
    const int given = static_cast<int>(words.size()) - 3;
    if (given != type->count)
        return what + " takes " + std::to_string(type->count) + (type->count == 1 ? " number" : " numbers") + ", not " +
               std::to_string(given);
    UserUniform u{words[1], type, {}, {}, false};
    const bool floats = type->kind == UniformKind::Number, switch_value = type->kind == UniformKind::Switch;
    for (int k = 0; k < type->count; ++k) {
        const std::string& word = words[3 + static_cast<std::size_t>(k)];
        float value = 0.0f;
        double whole = 0.0;
        if (!(floats ? read_number(word, value) && std::isfinite(value)
                     : read_number(word, whole) && std::isfinite(whole)))
            return what + " \"" + word + "\" is not a finite number";
        if (!floats && (whole != std::floor(whole) || std::fabs(whole) >= 2147483648.0 ||
                        (switch_value && whole != 0.0 && whole != 1.0)))
            return what + " \"" + word + "\" is not " + (switch_value ? "0 or 1" : "a whole number of an int");
        u.numbers[k] = value;
        u.wholes[k] = static_cast<GLint>(whole);
    }
    if (UserUniform* kept = find_kept(draft.uniforms, u.name, *type)) {
        std::copy(u.numbers, u.numbers + 4, kept->numbers);
        std::copy(u.wholes, u.wholes + 4, kept->wholes);
    } else {
        draft.uniforms.push_back(u);
    }
    return "";
}

// The problem with one line, "" when it is good; `seen` holds the line on which each
// field was given (0: not yet), `seen_uniforms` each uniform's.
std::string read_line(const std::string& line, int number, LabValues& draft, std::vector<int>& seen,
                      std::vector<std::pair<std::string, int>>& seen_uniforms)
{
    const std::vector<std::string> words = words_of(line);
    if (words.empty() || words[0][0] == '#')
        return "";
    if (words[0] == "uniform")
        return read_uniform(words, number, draft, seen_uniforms);
    std::size_t g = 0;
    while (g < 2 && words[0] != groups[g].word)
        ++g;
    if (g == 2)
        return "\"" + words[0] + "\" is none of \"light\", \"material\" and \"uniform\"";
    const Group& group = groups[g];
    if (words.size() < 3)
        return "a " + std::string(group.word) + " line needs an index, a field and its numbers";
    const std::size_t count = record_count(draft, g);
    std::size_t index = 0;
    while (index < count && words[1] != std::to_string(index))
        ++index;
    if (index == count)
        return "\"" + words[1] + "\" is not a " + group.word + " (0 to " + std::to_string(count - 1) + ")";
    std::size_t f = 0;
    while (f < group.fields.size() && words[2] != group.fields[f].name)
        ++f;
    if (f == group.fields.size())
        return "\"" + words[2] + "\" is not a " + group.word + " field (" + names_of(group) + ")";
    const std::string what = std::string(group.word) + " " + words[1] + " " + words[2];
    int& first = seen[slot_of(draft, g, index, f)];
    if (first != 0)
        return what + " is given twice (first on line " + std::to_string(first) + ")";
    first = number;
    const std::string problem = read_field(words, draft, g, index, group.fields[f]);
    return problem.empty() ? "" : what + " " + problem;
}

// The first field the file never gave, "" when it gave them all.
std::string first_missing(const LabValues& draft, const std::vector<int>& seen)
{
    for (std::size_t g = 0; g < 2; ++g)
        for (std::size_t i = 0; i < record_count(draft, g); ++i)
            for (std::size_t f = 0; f < groups[g].fields.size(); ++f)
                if (seen[slot_of(draft, g, i, f)] == 0)
                    return std::string(groups[g].word) + " " + std::to_string(i) + " " + groups[g].fields[f].name;
    return "";
}

}  // namespace

bool apply_preset_text(const std::string& text, const std::string& file, std::string& error)
{
    LabValues draft = current_values();
    std::vector<int> seen(slot_of(draft, 1, draft.materials.size(), 0), 0);
    std::vector<std::pair<std::string, int>> seen_uniforms;
    std::istringstream lines(text);
    std::string text_line;
    int number = 0;
    while (std::getline(lines, text_line)) {
        ++number;
        const std::string problem = read_line(text_line, number, draft, seen, seen_uniforms);
        if (!problem.empty()) {
            error = file + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    const std::string missing = first_missing(draft, seen);
    if (std::all_of(seen.begin(), seen.end(), [](int line) { return line == 0; })) {
        error = file + ":" + std::to_string(std::max(number, 1)) + ": no light or material line: not a preset";
        return false;
    }
    if (!missing.empty()) {
        error = file + ":" + std::to_string(number) + ": the file ends without " + missing;
        return false;
    }
    put_values(draft);
    return true;
}

bool load_preset(const std::string& path, std::string& error)
{
    std::string text, why;
    const ReadRefusal refusal = read_regular_file(path, max_preset_bytes, text, why);
    if (refusal == ReadRefusal::None)
        return apply_preset_text(text, path, error);
    error =
        path + ": cannot be read: " + why + (refusal == ReadRefusal::TooLarge ? ", far more than a preset holds" : "");
    return false;
}
