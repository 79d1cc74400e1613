// The shader contract: every attribute, uniform and uniform block the viewer looks up
// in its shader pair, with what it sends, in one table; and the grading of a linked
// program against that table. The viewer's lookups (look_up_lighting_names),
// check_shaders, the lab and the tests all walk the table. The grading needs a current
// GL context and no viewer state.
//
// Sections: what a name is; the table; the lookups and the grading.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

#include "records.h"

// ---- What a name is ----

enum class ContractKind { Attribute, Uniform, Block };

struct ContractName {
    ContractKind kind;
    const char* name;
    GLenum type;                // attribute, uniform: the GLSL type the viewer sends; block: GL_NONE
    GLenum also;                // another GLSL type the GL takes it as and that reads it right, or GL_NONE
    GLint elements;             // uniform: the values the viewer sends (LightOn: one per light), else 1
    GLint records;              // block: the records the viewer binds; else 0
    const RecordTable* record;  // block: what one record holds (records.h); else null
    bool needed;                // without it nothing is drawn (vPosition): leaving it unused is an error
    const char* without;        // what the picture lacks when the shaders do not take it
};

// ---- The table ----

constexpr ContractName contract_attribute(const char* name, GLenum type, GLenum also, bool needed, const char* without)
{
    return {ContractKind::Attribute, name, type, also, 1, 0, nullptr, needed, without};
}

constexpr ContractName contract_uniform(const char* name, GLenum type, GLenum also, const char* without,
                                        GLint elements = 1)
{
    return {ContractKind::Uniform, name, type, also, elements, 0, nullptr, false, without};
}

constexpr ContractName contract_block(const char* name, GLint records, const RecordTable& record, const char* without)
{
    return {ContractKind::Block, name, GL_NONE, GL_NONE, 1, records, &record, false, without};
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
    contract_block("LightBuffer", kLightRecords, light_table,
                   "the lights' colours and places do not reach the shaders"),
    contract_block("MaterialBuffer", kMaterialRecords, material_table, "the materials do not reach the shaders"),
    contract_uniform("Material", GL_INT, GL_BOOL, "every object gets the same material"),
    contract_uniform("NumLights", GL_INT, GL_BOOL, "the shaders do not learn how many lights there are"),
    contract_uniform("LightOn", GL_INT, GL_BOOL, "the light keys 0 to 3 do nothing", kLightRecords),
    contract_uniform("EyePosition", GL_FLOAT_VEC3, GL_NONE, "the highlights do not follow the camera"),
};
inline constexpr int shader_contract_size = static_cast<int>(sizeof shader_contract / sizeof shader_contract[0]);

// True when `name` is one of the contract's names.
bool in_contract(const std::string& name);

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
    // The name the finding is about, as the shaders declare it (or the contract's name
    // they leave out), and where it is declared: the stage (0 vertex, 1 fragment; -1
    // where it is not declared) and the line of that stage's source.
    ContractKind kind = ContractKind::Uniform;
    std::string name;
    int stage = -1;
    int line = 0;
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
