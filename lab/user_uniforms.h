// Your own uniforms: the active uniforms of the learner's program that the contract
// does not name (a `uniform float rimPower;` added to try an idea), each with a value
// the lab keeps by name and type, across reloads and in presets, and a control in the
// panel's "Your uniforms" tab (uniforms_tab.h sets them in the program). The types
// that get a control are one table, which the program's reading, the panel and the
// presets walk. No GL calls, only the GL's types.
//
// Sections: the types; the values kept; a new uniform's start; the contract's word.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

#include "shader_contract.h"

// ---- the types ----

enum class UniformKind {
    Number,  // floats: a drag, or a colour picker (is_colour)
    Whole,   // ints: a drag of whole numbers
    Switch,  // a bool: a check box, 0 or 1
};

struct UniformType {
    GLenum gl;         // as glGetActiveUniform reports it
    const char* glsl;  // its GLSL name, as a preset writes it
    UniformKind kind;
    int count;  // numbers in it
};

inline constexpr UniformType user_uniform_types[] = {
    {GL_FLOAT, "float", UniformKind::Number, 1},     {GL_FLOAT_VEC2, "vec2", UniformKind::Number, 2},
    {GL_FLOAT_VEC3, "vec3", UniformKind::Number, 3}, {GL_FLOAT_VEC4, "vec4", UniformKind::Number, 4},
    {GL_INT, "int", UniformKind::Whole, 1},          {GL_BOOL, "bool", UniformKind::Switch, 1},
};

// The table's row for a GL type or a GLSL name; null for a type without a control.
const UniformType* uniform_type_of(GLenum gl);
const UniformType* uniform_type_named(const std::string& glsl);

// "float, vec2, vec3, vec4, int, bool"
std::string uniform_type_names();

// ---- the values kept ----

struct UserUniform {
    std::string name;
    const UniformType* type;
    float numbers[4];  // a Number's
    GLint wholes[4];   // a Whole's, or a Switch's 0 or 1
    bool in_use;       // the program drawing has it (the panel shows it, a preset saves it)
};

// Every uniform of your own the lab knows a value of: the program's in use, those of
// programs before it (a name and type that come back get their value back), those a
// preset gave.
extern std::vector<UserUniform> kept_uniforms;

// The kept uniform `name` of `type` in `kept`, or null.
UserUniform* find_kept(std::vector<UserUniform>& kept, const std::string& name, const UniformType& type);
const UserUniform* find_kept(const std::vector<UserUniform>& kept, const std::string& name, const UniformType& type);

// The numbers of `u` as text, as the panel's note and a preset write them: "2",
// "(1, 0.5, 0)", "true".
std::string value_text(const UserUniform& u);

// ---- a new uniform's start ----

// `u`'s start (its type and name set): a default written on its declaration's line as
// a comment "// = 2.0", "// = 1, 0.5, 0" (one number for each component, or one for
// all; true or false for a bool); else 1 for a name that says strength, scale, power
// or intensity (a factor, which 0 would switch off); else 0.
void set_start(UserUniform& u, const std::string& declaration_line);

// A vec3 or vec4 whose name says colour or color gets a colour picker.
bool is_colour(const UserUniform& u);

// ---- the contract's word ----

// The contract's warning that a uniform of `yours` is never set becomes a note that
// points to the panel's tab, with the value it starts at; the findings stay in grade
// order.
void note_your_uniforms(std::vector<ContractFinding>& findings, const std::vector<UserUniform>& yours);
