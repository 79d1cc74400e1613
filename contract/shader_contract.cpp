// Sections: the lookups; what the program declares; names that look like
// the contract's; the grading, names first; the blocks; the whole.
//
// Choices:
// - Errors are what makes the viewer draw wrongly: a contract name of a type the GL
//   will not take from the viewer (or takes but reads wrongly), a block that is not
//   std140 or not laid out as the records, vPosition missing, an active name the
//   viewer never sends that looks like one it does (misspelt or shortened, or a
//   usual learner's name for it where the contract name is missing), and an active
//   block the viewer never binds.
// - Warnings are the other active uniforms (they stay 0) and input attributes (they
//   stay (0, 0, 0, 1)): the shaders may mean them, the viewer never provides them.
// - Notes are the contract names a shader leaves unused: the compiler removes them
//   and the viewer's calls for them do nothing, which is a valid step while learning.
// - Whether a contract name exists is what the viewer's own lookup finds; types,
//   sizes and offsets come from the program's active uniforms, attributes and blocks;
//   only std140 (which the GL cannot tell from shared) and a uniform array's declared
//   size come from the preprocessed source text (glsl_source).
#include "shader_contract.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "glsl_source.h"

// ---- The lookups ----

GLint look_up_contract_name(GLuint program, const ContractName& name)
{
    switch (name.kind) {
        case ContractKind::Attribute:
            return glGetAttribLocation(program, name.name);
        case ContractKind::Uniform:
            return glGetUniformLocation(program, name.name);
        case ContractKind::Block:
            break;
    }
    const GLuint index = glGetUniformBlockIndex(program, name.name);
    return index == GL_INVALID_INDEX ? -1 : static_cast<GLint>(index);
}

const char* contract_kind_word(ContractKind kind)
{
    static const char* const words[] = {"attribute", "uniform", "block"};
    return words[static_cast<int>(kind)];
}

const char* contract_grade_word(ContractGrade grade)
{
    static const char* const words[] = {"error", "warning", "note"};
    return words[static_cast<int>(grade)];
}

bool in_contract(const std::string& name)
{
    for (int i = 0; i < shader_contract_size; ++i)
        if (name == shader_contract[i].name)
            return true;
    return false;
}

// ---- What the program declares ----

namespace {

std::string glsl_type(GLenum type)
{
    static const std::map<GLenum, const char*> names = {
        {GL_FLOAT, "float"},       {GL_FLOAT_VEC2, "vec2"}, {GL_FLOAT_VEC3, "vec3"},     {GL_FLOAT_VEC4, "vec4"},
        {GL_INT, "int"},           {GL_INT_VEC2, "ivec2"},  {GL_INT_VEC3, "ivec3"},      {GL_INT_VEC4, "ivec4"},
        {GL_UNSIGNED_INT, "uint"}, {GL_BOOL, "bool"},       {GL_FLOAT_MAT2, "mat2"},     {GL_FLOAT_MAT3, "mat3"},
        {GL_FLOAT_MAT4, "mat4"},   {GL_DOUBLE, "double"},   {GL_SAMPLER_2D, "sampler2D"}};
    const auto found = names.find(type);
    if (found != names.end())
        return found->second;
    char code[32];
    std::snprintf(code, sizeof code, "GL type 0x%04x", type);
    return code;
}

// An active attribute, or an active uniform of the default block (a struct's members
// under the struct's name, once), or an active block.
struct Declared {
    std::string name;  // without an array index or member
    GLenum type;       // a struct's: its first member's
    GLint size;        // elements as the GL counts them
    bool array;        // the GL names it "name[0]"
    bool structure;    // a struct (or an array of them): the GL names its members "name.member"
};

struct ProgramInterface {
    std::vector<Declared> attributes, uniforms, blocks;
};

// The name up to its first "[" or ".".
std::string base_name(const std::string& name) { return name.substr(0, name.find_first_of("[.")); }

void add_once(std::vector<Declared>& list, const Declared& d)
{
    for (const Declared& known : list)
        if (known.name == d.name)
            return;
    list.push_back(d);
}

bool built_in(const std::string& name) { return name.compare(0, 3, "gl_") == 0; }

ProgramInterface read_interface(GLuint program)
{
    ProgramInterface in;
    char text[256];
    GLint count = 0, size = 0;
    GLenum type = GL_NONE;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
        glGetActiveAttrib(program, i, sizeof text, nullptr, &size, &type, text);
        const std::string name = text;
        if (!built_in(name))
            add_once(in.attributes, {base_name(name), type, size, false, false});
    }
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
        GLint block = -1;
        glGetActiveUniformsiv(program, 1, &i, GL_UNIFORM_BLOCK_INDEX, &block);
        glGetActiveUniform(program, i, sizeof text, nullptr, &size, &type, text);
        const std::string name = text;
        const bool array = name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0;
        if (block == -1 && !built_in(name))
            add_once(in.uniforms, {base_name(name), type, size, array, name.find('.') != std::string::npos});
    }
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
        glGetActiveUniformBlockName(program, i, sizeof text, nullptr, text);
        in.blocks.push_back({text, GL_NONE, 1, false, false});
    }
    return in;
}

const Declared* find_declared(const std::vector<Declared>& list, const std::string& name)
{
    for (const Declared& d : list)
        if (d.name == name)
            return &d;
    return nullptr;
}

const std::vector<Declared>& of_kind(const ProgramInterface& in, ContractKind kind)
{
    return kind == ContractKind::Attribute ? in.attributes : kind == ContractKind::Uniform ? in.uniforms : in.blocks;
}

// ---- Names that look like the contract's ----

std::string lower(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

size_t edit_distance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool is_prefix(const std::string& shorter, const std::string& longer)
{
    return shorter.size() <= longer.size() && longer.compare(0, shorter.size(), shorter) == 0;
}

// Misspelt or shortened: the same but for case, a prefix of three or more letters,
// or one edit away (two for names of eight letters or more: "lightPos" is not
// "LightOn").
bool spelt_alike(const std::string& declared, const std::string& contract)
{
    const std::string a = lower(declared), b = lower(contract);
    const std::string& shorter = a.size() < b.size() ? a : b;
    const std::string& longer = a.size() < b.size() ? b : a;
    if (shorter.size() >= 3 && is_prefix(shorter, longer))
        return true;
    return edit_distance(a, b) <= (shorter.size() >= 8 ? 2u : 1u);
}

// The words of a name (split at "_", digits and lower-to-upper case changes), lower
// case, those of three letters or more.
std::vector<std::string> words(const std::string& name)
{
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        if (word.size() >= 3)
            out.push_back(lower(word));
        word.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalpha(c))
            flush();
        else if (std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1])))
            flush();
        if (std::isalpha(c))
            word += name[i];
    }
    flush();
    return out;
}

// Two words a learner uses for one thing: one a prefix of the other ("pos",
// "position"), or words of one group.
bool word_alike(const std::string& a, const std::string& b)
{
    static const std::vector<std::vector<std::string>> groups = {{"eye", "view", "camera"}, {"num", "count", "number"}};
    if (is_prefix(a, b) || is_prefix(b, a))
        return true;
    for (const auto& group : groups)
        if (std::count(group.begin(), group.end(), a) && std::count(group.begin(), group.end(), b))
            return true;
    return false;
}

// Every word of the name with fewer words has a like word in the other
// ("projection" and proj_matrix, "aPos" and vPosition, "viewPos" and EyePosition).
bool words_alike(const std::string& declared, const std::string& contract)
{
    std::vector<std::string> a = words(declared), b = words(contract);
    if (a.empty() || b.empty())
        return false;
    if (a.size() > b.size())
        std::swap(a, b);
    for (const std::string& wa : a)
        if (std::none_of(b.begin(), b.end(), [&](const std::string& wb) { return word_alike(wa, wb); }))
            return false;
    return true;
}

bool takes_type(const ContractName& n, GLenum type) { return type == n.type || (n.also != GL_NONE && type == n.also); }

// The contract name that a declared name the viewer never sends stands for, or null:
// one spelt alike, else a missing one of a type it takes whose words are alike. A
// struct in the default block stands for a block (the viewer sends records in
// blocks only); other names for one of their own kind.
const ContractName* meant_contract_name(const Declared& d, ContractKind kind, const ProgramInterface& in)
{
    const ContractKind meant = d.structure ? ContractKind::Block : kind;
    const ContractName* by_words = nullptr;
    for (int i = 0; i < shader_contract_size; ++i) {
        const ContractName& n = shader_contract[i];
        if (n.kind != meant)
            continue;
        if (spelt_alike(d.name, n.name))
            return &n;
        if (!by_words && !find_declared(of_kind(in, meant), n.name) &&
            (meant == ContractKind::Block || takes_type(n, d.type)) && words_alike(d.name, n.name))
            by_words = &n;
    }
    return by_words;
}

// ---- The grading, names first ----

// A field of the viewer's record as the grading holds a shader's member to it: the
// GLSL type of its bytes, and another type that reads them right (vec3 for a vec4
// colour, uint for an int), or GL_NONE.
struct ContractMember {
    const char* name;
    GLint offset;
    GLenum type;
    GLenum also;
};

ContractMember member_of(const RecordField& f)
{
    const GLint offset = static_cast<GLint>(f.offset);
    if (f.kind == FieldKind::LightType)
        return {f.name, offset, GL_INT, GL_UNSIGNED_INT};
    if (f.kind == FieldKind::Number)
        return {f.name, offset, GL_FLOAT, GL_NONE};
    return {f.name, offset, GL_FLOAT_VEC4, GL_FLOAT_VEC3};
}

// A block's first record: the shader's members by offset.
struct ShaderMember {
    std::string name;  // the last part of the GL's name, without an array index
    GLenum type;
};
using Record = std::map<GLint, ShaderMember>;

struct Grading {
    GLuint program;
    ProgramInterface in;
    std::string stages[2];  // vertex and fragment, preprocessed
    std::string sources;    // both stages, preprocessed
    std::map<std::string, std::vector<std::string>> layouts;
    std::vector<std::string> explained;  // contract names a misspelt name stands for
    std::vector<ContractFinding> findings;
    ContractKind subject_kind = ContractKind::Uniform;  // what the findings added now are about
    std::string subject;

    void about(ContractKind kind, const std::string& name)
    {
        subject_kind = kind;
        subject = name;
    }

    // Where the subject is first declared: an attribute in the vertex stage, a uniform
    // or a block in either, the vertex stage first.
    void locate(ContractFinding& finding) const
    {
        const bool attribute = subject_kind == ContractKind::Attribute;
        const std::vector<const char*> qualifiers =
            attribute ? std::vector<const char*>{"in", "attribute"} : std::vector<const char*>{"uniform"};
        for (int stage = 0; stage < (attribute ? 1 : 2); ++stage) {
            for (const char* qualifier : qualifiers) {
                finding.line = declaration_line(stages[stage], qualifier, subject);
                if (finding.line > 0) {
                    finding.stage = stage;
                    return;
                }
            }
        }
    }

    void add(ContractGrade grade, const std::string& text)
    {
        ContractFinding finding{grade, text, subject_kind, subject};
        locate(finding);
        findings.push_back(finding);
    }

    // Names the viewer never sends.
    void check_unknown(ContractKind kind)
    {
        static const char* const never[] = {"fed", "set", "bound"};
        const int k = static_cast<int>(kind);
        for (const Declared& d : of_kind(in, kind)) {
            if (in_contract(d.name))
                continue;
            about(kind, d.name);
            const std::string what = contract_kind_word(kind) + (" " + d.name);
            if (const ContractName* meant = meant_contract_name(d, kind, in)) {
                explained.push_back(meant->name);
                add(ContractGrade::Error, what + " is never " + never[k] + "; did you mean " + meant->name + "?");
            } else if (kind == ContractKind::Attribute) {
                add(ContractGrade::Warning, what +
                                                " is never fed by the viewer, so it is (0, 0, 0, 1): the viewer "
                                                "feeds vPosition and vNormal only, no texture coordinates");
            } else if (kind == ContractKind::Uniform) {
                add(ContractGrade::Warning, what + " is never set by the viewer, so it is 0");
            } else {
                add(ContractGrade::Error, what +
                                              " is never bound by the viewer: it reads binding point 0, which "
                                              "holds the lights");
            }
        }
    }

    void check_missing(const ContractName& n)
    {
        if (std::count(explained.begin(), explained.end(), n.name))
            return;
        const std::string what = contract_kind_word(n.kind) + (" " + std::string(n.name));
        if (n.needed)
            add(ContractGrade::Error, what + " is not used: " + n.without);
        else
            add(ContractGrade::Note, what + " is not used (or not declared): " + n.without);
    }

    void check_value(const ContractName& n, const Declared& d)
    {
        const std::string what = contract_kind_word(n.kind) + (" " + std::string(n.name));
        if (!takes_type(n, d.type)) {
            add(ContractGrade::Error,
                what + " is " + glsl_type(d.type) + ", the viewer sends " + glsl_type(n.type) + ": " + n.without);
            return;
        }
        if (n.elements == 1)
            return;
        if (!d.array) {
            add(ContractGrade::Error, what + " is one " + glsl_type(d.type) + ", the viewer sends an array of " +
                                          std::to_string(n.elements) + " (one per light), which the GL refuses " +
                                          "for one value: it stays 0 and every light is off");
            return;
        }
        if (d.size >= n.elements)
            return;
        const int declared = declared_array_size(sources, n.name);
        const std::string keys =
            ": the keys of lights " + std::to_string(d.size) + " to " + std::to_string(n.elements - 1) + " do nothing";
        if (declared >= n.elements)
            add(ContractGrade::Note, what + " is read up to element " + std::to_string(d.size - 1) + " only" + keys);
        else
            add(ContractGrade::Error, what + " has " + std::to_string(declared > 0 ? declared : d.size) +
                                          " elements, the viewer sends " + std::to_string(n.elements) +
                                          " (one per light)" + keys);
    }

    void check_block_qualifier(const ContractName& n);
    void check_block_size(const ContractName& n, GLuint index, int records);
    void check_block_member(const ContractName& n, const Record& record, const ContractMember& m);
    void check_block(const ContractName& n, GLuint index);

    void check(const ContractName& n)
    {
        about(n.kind, n.name);
        const GLint found = look_up_contract_name(program, n);
        const Declared* d = find_declared(of_kind(in, n.kind), n.name);
        if (found < 0 || !d)
            check_missing(n);
        else if (n.kind == ContractKind::Block)
            check_block(n, static_cast<GLuint>(found));
        else
            check_value(n, *d);
    }
};

// ---- The blocks ----

// The members of a block's first record by offset ("lights[0].ambient", or
// "ambient" in a block of one record), and the number of records.
Record first_record(GLuint program, GLuint block, const std::string& block_name, int& records)
{
    GLint count = 0;
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &count);
    std::vector<GLint> indices(static_cast<size_t>(count));
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, indices.data());
    Record members;
    records = 1;
    for (const GLint i : indices) {
        const GLuint index = static_cast<GLuint>(i);
        char text[256];
        glGetActiveUniformName(program, index, sizeof text, nullptr, text);
        std::string name = text;
        if (is_prefix(block_name + ".", name))  // a block with an instance name
            name = name.substr(block_name.size() + 1);
        const size_t dot = name.rfind('.');
        int record = 0;
        if (dot != std::string::npos && dot > 0 && name[dot - 1] == ']')
            record = std::atoi(name.c_str() + name.rfind('[', dot) + 1);
        records = std::max(records, record + 1);
        if (record != 0)
            continue;
        GLint offset = 0, type = 0;
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_TYPE, &type);
        const std::string member = dot == std::string::npos ? name : name.substr(dot + 1);
        members[offset] = {base_name(member), static_cast<GLenum>(type)};
    }
    return members;
}

bool names_a_member(const ContractName& n, const std::string& name)
{
    for (int i = 0; i < n.record->field_count; ++i)
        if (name == n.record->fields[i].name)
            return true;
    return false;
}

// The offset of the shader's member named `name` in a record, or -1.
GLint offset_of(const Record& record, const std::string& name)
{
    for (const auto& member : record)
        if (member.second.name == name)
            return member.first;
    return -1;
}

// Why the shader's member sits at `offset` rather than where the viewer puts it.
std::string why_moved(const ContractName& n, const Record& record, GLint offset, const ContractMember& m)
{
    const bool after_vec3 = std::any_of(record.begin(), record.lower_bound(offset),
                                        [](const auto& member) { return member.second.type == GL_FLOAT_VEC3; });
    if (offset < m.offset && after_vec3)
        return "std140 packs a float or int straight after a vec3, so put a float of padding after the vec3 (or "
               "make it a vec4)";
    const auto there = record.find(m.offset);
    if (there != record.end() && names_a_member(n, there->second.name))
        return "members reordered";
    return n.without;
}

void Grading::check_block_qualifier(const ContractName& n)
{
    const std::string what = std::string("block ") + n.name;
    const std::vector<std::string>& declared = layouts[n.name];
    if (declared.empty())
        add(ContractGrade::Warning,
            what + ": its layout qualifier could not be read from the source text; the viewer sends std140 records");
    for (const std::string& layout : declared)
        if (layout != "std140")
            add(ContractGrade::Error, what + " is declared " + layout +
                                          ", not layout(std140): its byte layout is then up to the driver, and the "
                                          "viewer sends std140 records");
}

void Grading::check_block_size(const ContractName& n, GLuint index, int records)
{
    const std::string what = std::string("block ") + n.name;
    GLint size = 0;
    glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    const GLint record_size = static_cast<GLint>(n.record->size);
    const GLint sent = n.records * record_size;
    const std::string seen =
        records == 1 ? std::string("the first record") : "the first " + std::to_string(records) + " records";
    if (size < sent && size == records * record_size)
        add(ContractGrade::Note, what + " holds " + std::to_string(records) + " of the " + std::to_string(n.records) +
                                     " records the viewer sends: the shaders see " + seen + " only");
    else if (size != sent)
        add(ContractGrade::Error, what + " is " + std::to_string(size) + " bytes, the viewer sends " +
                                      std::to_string(sent) + " (" + std::to_string(n.records) + " records of " +
                                      std::to_string(record_size) + "): " + n.without);
}

// One line at most per member of the viewer's record. A shader member named like a
// record member must be at its offset; one at a record member's offset named like
// none takes its bytes (names are free) and needs a type that reads them.
void Grading::check_block_member(const ContractName& n, const Record& record, const ContractMember& m)
{
    const std::string what = std::string("block ") + n.name + ": ";
    const std::string viewer_puts = ", where the viewer puts " + std::string(m.name) + " (" + glsl_type(m.type) + "): ";
    const GLint own = offset_of(record, m.name);
    if (own >= 0 && own != m.offset) {
        add(ContractGrade::Error, what + "member " + m.name + " is at byte " + std::to_string(own) +
                                      " of a record, the viewer puts it at byte " + std::to_string(m.offset) + ": " +
                                      why_moved(n, record, own, m));
        return;
    }
    const auto there = record.find(m.offset);
    if (there == record.end())
        add(ContractGrade::Error,
            what + "no member at byte " + std::to_string(m.offset) + " of a record" + viewer_puts + n.without);
    else if (there->second.name != m.name && names_a_member(n, there->second.name))
        return;  // out of place: said under its own name
    else if (there->second.type != m.type && there->second.type != m.also)
        add(ContractGrade::Error, what + "member " + there->second.name + " is " + glsl_type(there->second.type) +
                                      " at byte " + std::to_string(m.offset) + " of a record" + viewer_puts +
                                      n.without);
}

void Grading::check_block(const ContractName& n, GLuint index)
{
    check_block_qualifier(n);
    int records = 1;
    const Record record = first_record(program, index, n.name, records);
    check_block_size(n, index, records);
    for (int i = 0; i < n.record->field_count; ++i)
        check_block_member(n, record, member_of(n.record->fields[i]));
}

}  // namespace

// ---- The whole ----

std::vector<ContractFinding> check_shader_contract(GLuint program, const std::string& vertex_source,
                                                   const std::string& fragment_source)
{
    if (!program)
        return {{ContractGrade::Error, "the shaders do not compile or link: the viewer would draw nothing",
                 ContractKind::Uniform, "", -1, 0}};
    const std::string vertex = preprocess_glsl(vertex_source), fragment = preprocess_glsl(fragment_source);
    Grading g{program, read_interface(program), {vertex, fragment}, vertex + fragment, {}, {}, {},
              ContractKind::Uniform, ""};
    read_block_layouts(vertex, g.layouts);
    read_block_layouts(fragment, g.layouts);
    g.check_unknown(ContractKind::Attribute);
    g.check_unknown(ContractKind::Uniform);
    g.check_unknown(ContractKind::Block);
    for (int i = 0; i < shader_contract_size; ++i)
        g.check(shader_contract[i]);
    std::stable_sort(g.findings.begin(), g.findings.end(),
                     [](const ContractFinding& a, const ContractFinding& b) { return a.grade < b.grade; });
    return g.findings;
}
