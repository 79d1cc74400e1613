// The shader contract: every attribute, uniform and uniform block the viewer looks up
// in its shader pair, with what it sends, in one table; and the grading of a linked
// program against that table. The viewer's lookups (look_up_lighting_names),
// check_shaders and the tests all walk the table. Needs a current GL context and no
// other viewer state.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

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
    GLint* location;                // attribute, uniform: the viewer's lookup variable; block: null
    GLuint* block_index;            // block: the viewer's lookup variable; else null
    GLint records;                  // block: the records the viewer binds; else 0
    GLint record_size;              // block: bytes per record; else 0
    const ContractMember* members;  // block: a record's members; else null
    int member_count;
    bool needed;          // without it nothing is drawn (vPosition): leaving it unused is an error
    const char* without;  // what the picture lacks when the shaders do not take it
};

// In the order the viewer looks the names up.
extern const ContractName shader_contract[];
extern const int shader_contract_size;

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
