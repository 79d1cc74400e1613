#include "user_uniforms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "presets.h"

std::vector<UserUniform> kept_uniforms;

// ---- the types ----

const UniformType* uniform_type_of(GLenum gl)
{
    for (const UniformType& t : user_uniform_types)
        if (t.gl == gl)
            return &t;
    return nullptr;
}

const UniformType* uniform_type_named(const std::string& glsl)
{
    for (const UniformType& t : user_uniform_types)
        if (glsl == t.glsl)
            return &t;
    return nullptr;
}

std::string uniform_type_names()
{
    std::string names;
    for (const UniformType& t : user_uniform_types)
        names += std::string(names.empty() ? "" : ", ") + t.glsl;
    return names;
}

// ---- the values kept ----

const UserUniform* find_kept(const std::vector<UserUniform>& kept, const std::string& name, const UniformType& type)
{
    for (const UserUniform& u : kept)
        if (u.name == name && u.type == &type)
            return &u;
    return nullptr;
}

UserUniform* find_kept(std::vector<UserUniform>& kept, const std::string& name, const UniformType& type)
{
    return const_cast<UserUniform*>(find_kept(static_cast<const std::vector<UserUniform>&>(kept), name, type));
}

std::string value_text(const UserUniform& u)
{
    if (u.type->kind == UniformKind::Switch)
        return u.wholes[0] ? "true" : "false";
    std::string text;
    for (int k = 0; k < u.type->count; ++k)
        text += (k ? ", " : "") +
                (u.type->kind == UniformKind::Whole ? std::to_string(u.wholes[k]) : float_text(u.numbers[k]));
    return u.type->count > 1 ? "(" + text + ")" : text;
}

// ---- a new uniform's start ----

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool says_any(const std::string& name, std::initializer_list<const char*> words)
{
    const std::string low = lower(name);
    return std::any_of(words.begin(), words.end(), [&low](const char* w) { return low.find(w) != std::string::npos; });
}

// The numbers after "// =" on the line (true and false as 1 and 0), up to the first
// word that is not one.
std::vector<double> commented_default(const std::string& line)
{
    std::vector<double> numbers;
    const size_t comment = line.find("//");
    if (comment == std::string::npos)
        return numbers;
    size_t at = line.find_first_not_of(" \t", comment + 2);
    if (at == std::string::npos || line[at] != '=')
        return numbers;
    const char* p = line.c_str() + at + 1;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == ',')
            ++p;
        if (std::strncmp(p, "true", 4) == 0 || std::strncmp(p, "false", 5) == 0) {
            numbers.push_back(*p == 't' ? 1.0 : 0.0);
            p += *p == 't' ? 4 : 5;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        if (end == p || !std::isfinite(value))
            return numbers;
        numbers.push_back(value);
        p = end;
    }
}

}  // namespace

void set_start(UserUniform& u, const std::string& declaration_line)
{
    const int count = u.type->count;
    std::vector<double> given = commented_default(declaration_line);
    if (given.size() == 1) {
        const double one = given[0];  // not a reference into what assign replaces
        given.assign(static_cast<size_t>(count), one);
    }
    const bool whole = u.type->kind != UniformKind::Number;
    const bool usable =
        static_cast<int>(given.size()) == count && std::all_of(given.begin(), given.end(), [&](double v) {
            return !whole || (v == std::floor(v) && std::fabs(v) < 2147483648.0 &&
                              (u.type->kind != UniformKind::Switch || v == 0.0 || v == 1.0));
        });
    if (!usable)
        given.assign(static_cast<size_t>(count),
                     says_any(u.name, {"strength", "scale", "power", "intensity"}) ? 1.0 : 0.0);
    for (int k = 0; k < 4; ++k) {
        const double v = k < count ? given[static_cast<size_t>(k)] : 0.0;
        u.numbers[k] = whole ? 0.0f : static_cast<float>(v);
        u.wholes[k] = whole ? static_cast<GLint>(v) : 0;
    }
}

bool is_colour(const UserUniform& u)
{
    return (u.type->gl == GL_FLOAT_VEC3 || u.type->gl == GL_FLOAT_VEC4) && says_any(u.name, {"colour", "color"});
}

// ---- the contract's word ----

void note_your_uniforms(std::vector<ContractFinding>& findings, const std::vector<UserUniform>& yours)
{
    for (ContractFinding& f : findings) {
        if (f.grade != ContractGrade::Warning || f.kind != ContractKind::Uniform)
            continue;
        const auto u =
            std::find_if(yours.begin(), yours.end(), [&f](const UserUniform& y) { return y.name == f.name; });
        if (u == yours.end())
            continue;
        f.grade = ContractGrade::Note;
        f.text = "uniform " + u->name + " is yours: the panel's Your uniforms tab sets it (now " + value_text(*u) + ")";
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const ContractFinding& a, const ContractFinding& b) { return a.grade < b.grade; });
}
