#include "copy_cpp.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lights.h"
#include "presets.h"
#include "records.h"

namespace {

// The records' names in app/lights.cpp, by index.
const char* const material_names[] = {"wood", "redPlastic", "whitePlastic", "whiteAcrylic"};
const char* const light_names[] = {"whitePointLight", "redSpotLight", "greenSpotLight", "blueSpotLight"};

// A float literal: the shortest text that reads back the same, always with a point
// or an exponent, and the suffix f.
std::string literal(float value)
{
    std::string text = float_text(value);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text + "f";
}

// The padding from byte `from` to byte `to` of `record`, as the floats it holds.
std::string padding_literal(const void* record, std::size_t from, std::size_t to)
{
    std::string text = "{";
    for (std::size_t at = from; at < to; at += sizeof(float)) {
        float pad = 0.0f;
        std::memcpy(&pad, static_cast<const unsigned char*>(record) + at, sizeof pad);
        text += (at > from ? ", " : "") + literal(pad);
    }
    return text + "}";
}

// A light's type as app/lights.cpp spells it: its LightType's name.
std::string type_literal(GLint type)
{
    return type == PointLight ? "PointLight" : type == SpotLight ? "SpotLight" : std::to_string(type);
}

// A field as app/lights.cpp writes it: a light type by its name, a vec4 as vec4(...).
std::string field_literal(const void* record, const RecordField& f)
{
    if (f.kind == FieldKind::LightType)
        return type_literal(static_cast<GLint>(field_value(record, f, 0)));
    if (f.count == 1)
        return literal(field_value(record, f, 0));
    std::string text = "vec4(";
    for (int k = 0; k < f.count; ++k)
        text += (k ? ", " : "") + literal(field_value(record, f, k));
    return text + ")";
}

using Member = std::pair<std::string, const char*>;  // initialiser, its member's name

// `const TYPE NAME = {...};` with one member a line under the first, each followed by
// its name as a comment in one column two spaces past the longest line: the layout
// the project's clang-format settings give.
std::string initialiser(const char* type, const char* name, const std::vector<Member>& members)
{
    const std::string head = std::string("    const ") + type + " " + name + " = {";
    std::vector<std::string> code;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string lead = i == 0 ? head : std::string(head.size(), ' ');
        code.push_back(lead + members[i].first + (i + 1 == members.size() ? "};" : ","));
    }
    std::size_t width = 0;
    for (const std::string& line : code)
        width = std::max(width, line.size());
    std::string text;
    for (std::size_t i = 0; i < code.size(); ++i)
        text += code[i] + std::string(width + 2 - code[i].size(), ' ') + "// " + members[i].second + "\n";
    return text;
}

// Every member of `record` in order, the padding between its fields included.
std::vector<Member> members_of(const void* record, const RecordTable& table)
{
    std::vector<Member> members;
    std::size_t end = 0;
    for (int i = 0; i < table.field_count; ++i) {
        const RecordField& f = table.fields[i];
        if (f.offset > end)
            members.push_back({padding_literal(record, end, f.offset), "padding"});
        members.push_back({field_literal(record, f), f.name});
        end = f.offset + sizeof(float) * static_cast<std::size_t>(f.count);
    }
    if (table.size > end)
        members.push_back({padding_literal(record, end, table.size), "padding"});
    return members;
}

}  // namespace

std::string material_as_cpp(std::size_t index)
{
    return initialiser(material_table.type, material_names[index], members_of(&Materials[index], material_table));
}

std::string light_as_cpp(std::size_t index)
{
    return initialiser(light_table.type, light_names[index], members_of(&Lights[index], light_table));
}

std::string records_as_cpp()
{
    std::string text = "    // scene_materials() in app/lights.cpp:\n";
    for (std::size_t i = 0; i < Materials.size(); ++i)
        text += material_as_cpp(i) + "\n";
    text += "    // scene_lights() in app/lights.cpp:\n";
    for (std::size_t i = 0; i < Lights.size(); ++i)
        text += light_as_cpp(i) + (i + 1 < Lights.size() ? "\n" : "");
    return text;
}
