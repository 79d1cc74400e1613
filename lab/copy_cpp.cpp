#include "copy_cpp.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lights.h"
#include "presets.h"
#include "scene.h"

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

std::string vec4_literal(const vec4& v)
{
    return "vec4(" + literal(v.x) + ", " + literal(v.y) + ", " + literal(v.z) + ", " + literal(v.w) + ")";
}

std::string padding_literal(const float* pad, std::size_t count)
{
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? ", " : "") + literal(pad[i]);
    return text + "}";
}

// A light's type as app/lights.cpp spells it: its LightType's name.
std::string type_literal(GLint type)
{
    return type == PointLight ? "PointLight" : type == SpotLight ? "SpotLight" : std::to_string(type);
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

}  // namespace

std::string material_as_cpp(std::size_t index)
{
    const MaterialProperties& m = Materials[index];
    return initialiser("MaterialProperties", material_names[index],
                       {{vec4_literal(m.ambient), "ambient"},
                        {vec4_literal(m.diffuse), "diffuse"},
                        {vec4_literal(m.specular), "specular"},
                        {literal(m.shininess), "shininess"},
                        {padding_literal(m.pad, 3), "padding"}});
}

std::string light_as_cpp(std::size_t index)
{
    const LightProperties& l = Lights[index];
    return initialiser("LightProperties", light_names[index],
                       {{type_literal(l.type), "type"},
                        {padding_literal(l.pad1, 3), "padding"},
                        {vec4_literal(l.ambient), "ambient"},
                        {vec4_literal(l.diffuse), "diffuse"},
                        {vec4_literal(l.specular), "specular"},
                        {vec4_literal(l.position), "position"},
                        {vec4_literal(l.direction), "direction"},
                        {literal(l.spotCutoff), "spotCutoff"},
                        {literal(l.spotExponent), "spotExponent"},
                        {padding_literal(l.pad2, 2), "padding"}});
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
