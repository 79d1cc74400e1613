// The shader contract: every attribute, uniform and uniform block the viewer looks up
// in its shader pair, with what it sends, in one table; and the grading of a linked
// program against that table. The viewer's lookups (look_up_lighting_names),
// check_shaders, the lab and the tests all walk the table. The grading needs a current
// GL context and no viewer state.
//
// Sections: what a name is; the table; the lookups and the grading.
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <string>
#include <vector>

#include "records.h"

// ---- What a name is ----

enum class ContractKind { Attribute, Uniform, Block };

// One member of the records a block receives, at its byte offset in a record.
struct ContractMember {
    const char* name;
    GLint offset;
    GLenum type;  // the GLSL type of the viewer's bytes
    GLenum also;  // another GLSL type that reads them right (vec3 for a vec4 colour), or GL_NONE
};

struct ContractName {
    ContractKind kind;
    const char* name;
    GLenum type;                    // attribute, uniform: the GLSL type the viewer sends; block: GL_NONE
    GLenum also;                    // another GLSL type the GL takes it as and that reads it right, or GL_NONE
    GLint elements;                 // uniform: the values the viewer sends (LightOn: one per light), else 1
    GLint records;                  // block: the records the viewer binds; else 0
    GLint record_size;              // block: bytes per record; else 0
    const ContractMember* members;  // block: a record's members; else null
    int member_count;
    bool needed;          // without it nothing is drawn (vPosition): leaving it unused is an error
    const char* without;  // what the picture lacks when the shaders do not take it
};

// ---- The table ----

// The GLSL type of a record member's bytes, and the other type that reads them right.
template <typename T>
constexpr GLenum contract_gl_type();
template <>
constexpr GLenum contract_gl_type<GLint>()
{
    return GL_INT;
}
template <>
constexpr GLenum contract_gl_type<GLfloat>()
{
    return GL_FLOAT;
}
template <>
constexpr GLenum contract_gl_type<glm::vec4>()
{
    return GL_FLOAT_VEC4;
}
constexpr GLenum contract_also_reads(GLenum type)
{
    return type == GL_FLOAT_VEC4 ? GL_FLOAT_VEC3 : type == GL_INT ? GL_UNSIGNED_INT : GL_NONE;
}

// One member of a viewer record, its name, offset and type taken from the record itself.
#define CONTRACT_RECORD_MEMBER(Record, member)                                                                   \
    ContractMember                                                                                               \
    {                                                                                                            \
#member, static_cast < GLint>(offsetof(Record, member)), contract_gl_type < decltype(Record::member)>(), \
            contract_also_reads(contract_gl_type <decltype(Record::member)>())                                   \
    }

inline constexpr ContractMember light_members[] = {
    CONTRACT_RECORD_MEMBER(LightProperties, type),       CONTRACT_RECORD_MEMBER(LightProperties, ambient),
    CONTRACT_RECORD_MEMBER(LightProperties, diffuse),    CONTRACT_RECORD_MEMBER(LightProperties, specular),
    CONTRACT_RECORD_MEMBER(LightProperties, position),   CONTRACT_RECORD_MEMBER(LightProperties, direction),
    CONTRACT_RECORD_MEMBER(LightProperties, spotCutoff), CONTRACT_RECORD_MEMBER(LightProperties, spotExponent),
};
inline constexpr ContractMember material_members[] = {
    CONTRACT_RECORD_MEMBER(MaterialProperties, ambient),
    CONTRACT_RECORD_MEMBER(MaterialProperties, diffuse),
    CONTRACT_RECORD_MEMBER(MaterialProperties, specular),
    CONTRACT_RECORD_MEMBER(MaterialProperties, shininess),
};
#undef CONTRACT_RECORD_MEMBER

constexpr ContractName contract_attribute(const char* name, GLenum type, GLenum also, bool needed, const char* without)
{
    return {ContractKind::Attribute, name, type, also, 1, 0, 0, nullptr, 0, needed, without};
}

constexpr ContractName contract_uniform(const char* name, GLenum type, GLenum also, const char* without,
                                        GLint elements = 1)
{
    return {ContractKind::Uniform, name, type, also, elements, 0, 0, nullptr, 0, false, without};
}

template <std::size_t N>
constexpr ContractName contract_block(const char* name, GLint records, std::size_t record_size,
                                      const ContractMember (&members)[N], const char* without)
{
    return {ContractKind::Block, name,  GL_NONE, GL_NONE, 1, records, static_cast<GLint>(record_size), members,
            static_cast<int>(N), false, without};
}

// In the order the viewer looks the names up. Defined here, not only declared, so that
// the viewer's lookups can be checked against it as it compiles (program.cpp).
// vPosition as vec3 gets the first three of the four floats (the shader supplies w);
// vNormal as vec4 gets w = 1, which a mat4 normal_matrix's last row sends to w alone.
// A bool takes glUniform1i and glUniform1iv as an int does.
inline constexpr ContractName shader_contract[] = {
    contract_attribute("vPosition", GL_FLOAT_VEC4, GL_FLOAT_VEC3, true,
                       "the models' positions do not reach the shaders: the models are not drawn"),
    contract_attribute("vNormal", GL_FLOAT_VEC3, GL_FLOAT_VEC4, false,
                       "no normals reach the shaders, so the light cannot follow the surfaces"),
    contract_uniform("proj_matrix", GL_FLOAT_MAT4, GL_NONE, "the projection onto the window is missing"),
    contract_uniform("camera_matrix", GL_FLOAT_MAT4, GL_NONE, "the camera and its keys do nothing"),
    contract_uniform("normal_matrix", GL_FLOAT_MAT4, GL_NONE, "the normals do not turn with the objects"),
    contract_uniform("model_matrix", GL_FLOAT_MAT4, GL_NONE, "the objects are not placed, turned or scaled"),
    contract_block("LightBuffer", kLightRecords, sizeof(LightProperties), light_members,
                   "the lights' colours and places do not reach the shaders"),
    contract_block("MaterialBuffer", kMaterialRecords, sizeof(MaterialProperties), material_members,
                   "the materials do not reach the shaders"),
    contract_uniform("Material", GL_INT, GL_BOOL, "every object gets the same material"),
    contract_uniform("NumLights", GL_INT, GL_BOOL, "the shaders do not learn how many lights there are"),
    contract_uniform("LightOn", GL_INT, GL_BOOL, "the light keys 0 to 3 do nothing", kLightRecords),
    contract_uniform("EyePosition", GL_FLOAT_VEC3, GL_NONE, "the highlights do not follow the camera"),
};
inline constexpr int shader_contract_size = static_cast<int>(sizeof shader_contract / sizeof shader_contract[0]);

// ---- The lookups and the grading ----

// The viewer's lookup of one name in `program`: glGetAttribLocation,
// glGetUniformLocation or glGetUniformBlockIndex. -1 when the program has no such
// active name (a block's GL_INVALID_INDEX included).
GLint look_up_contract_name(GLuint program, const ContractName& name);

enum class ContractGrade {
    Error,    // the viewer would draw wrongly
    Warning,  // the shaders read something the viewer never provides
    Note,     // the shaders leave a contract name unused: a valid step, the picture lacks it
};
struct ContractFinding {
    ContractGrade grade;
    std::string text;  // one line, no newline
};

// "error", "warning" or "note".
const char* contract_grade_word(ContractGrade grade);
// "attribute", "uniform" or "block".
const char* contract_kind_word(ContractKind kind);

// Grades the linked `program` against what the viewer sends, errors first, then
// warnings, then notes; no findings when it meets the contract in full. The sources
// are the two stages' texts as compiled: the GL cannot tell a std140 block from a
// shared one, so the layout qualifiers are read from them.
std::vector<ContractFinding> check_shader_contract(GLuint program, const std::string& vertex_source,
                                                   const std::string& fragment_source);
