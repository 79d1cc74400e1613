// check_shaders VERT FRAG
//
// Compiles and links a shader pair with the viewer's own loader in a hidden OpenGL
// 4.1 core context and holds it to what the viewer relies on: every attribute,
// uniform and block that the viewer looks up exists with the GLSL type the viewer
// sends, and both blocks have the byte layout of the viewer's light and material
// records. One line per problem; exit status 0 when all is well, 1 otherwise.
//
// Sections: the hidden context; the names and their types; the blocks' layout; the
// layout qualifiers in the source text; main.
//
// Choices:
// - Without a reachable display the tool runs itself again under "xvfb-run -a" (once;
//   the variable CHECK_SHADERS_UNDER_XVFB marks the second run); where xvfb-run is
//   missing it says how to run it.
// - Whether a name exists is what the viewer's own lookups (look_up_lighting_names)
//   find; its type comes from the program's active attributes and uniforms.
// - A block member is matched by its offset in the first record: the viewer's record
//   member at that offset must be there with its type. A member named like another
//   record member sits at the wrong place (members reordered); other names are free.
// - The GL cannot tell std140 from the shared layout (Mesa gives both the same
//   offsets), so std140 is read from the source text: the block's own layout
//   qualifier, else the last "layout(...) uniform;" default before it, else shared.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "lights.h"
#include "program.h"
#include "shader_loader.h"
#include "tool_cli.h"

namespace {

const char* const kTool = "check_shaders";
const char* const kUsage = "check_shaders VERT FRAG";
const char* const kHelp =
    "Compiles and links the vertex shader VERT and the fragment shader FRAG as the\n"
    "viewer does (compiler and linker logs are printed as the viewer prints them), then\n"
    "checks every attribute, uniform and uniform block the viewer uses: that it exists,\n"
    "has the GLSL type the viewer sends, and that the blocks LightBuffer and\n"
    "MaterialBuffer are std140 with the byte layout of the viewer's records.\n"
    "Prints one line per problem; exit status 0 when all is well, 1 otherwise.\n"
    "Needs a display; without one it runs itself under \"xvfb-run -a\".\n";
const char* const kUnderXvfb = "CHECK_SHADERS_UNDER_XVFB";

int problems = 0;

void problem(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    ++problems;
}

// ---- The hidden context ----

GLFWwindow* hidden_context()
{
    if (!glfwInit())
        return nullptr;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(64, 64, kTool, nullptr, nullptr);
    if (!window)
        return nullptr;
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    glewInit();
    return window;
}

// Returns only when no virtual display can be started.
void run_under_xvfb(char** argv)
{
#ifndef _WIN32
    if (std::getenv(kUnderXvfb))
        return;
    setenv(kUnderXvfb, "1", 1);
    char xvfb_run[] = "xvfb-run", any_display[] = "-a";
    char* args[] = {xvfb_run, any_display, argv[0], argv[1], argv[2], nullptr};
    execvp(xvfb_run, args);
#else
    (void)argv;
#endif
}

// ---- The names and their types ----

std::string glsl_type(GLenum type)
{
    static const std::map<GLenum, const char*> names = {
        {GL_FLOAT, "float"},      {GL_FLOAT_VEC2, "vec2"}, {GL_FLOAT_VEC3, "vec3"}, {GL_FLOAT_VEC4, "vec4"},
        {GL_INT, "int"},          {GL_INT_VEC2, "ivec2"},  {GL_INT_VEC3, "ivec3"},  {GL_INT_VEC4, "ivec4"},
        {GL_UNSIGNED_INT, "uint"}, {GL_BOOL, "bool"},      {GL_FLOAT_MAT2, "mat2"}, {GL_FLOAT_MAT3, "mat3"},
        {GL_FLOAT_MAT4, "mat4"},  {GL_DOUBLE, "double"},   {GL_SAMPLER_2D, "sampler2D"}};
    const auto found = names.find(type);
    if (found != names.end())
        return found->second;
    char code[32];
    std::snprintf(code, sizeof code, "GL type 0x%04x", type);
    return code;
}

struct NameCheck {
    bool attribute;
    const char* name;
    GLint location;  // as the viewer's lookup found it
    GLenum type;
    GLint elements;  // the number the viewer sends
    const char* without;
};

std::vector<NameCheck> name_checks()
{
    const GLint lights = static_cast<GLint>(numLights);
    return {
        {true, "vPosition", lighting_vPos, GL_FLOAT_VEC4, 1, "the models get no positions and nothing is drawn"},
        {true, "vNormal", lighting_vNorm, GL_FLOAT_VEC3, 1, "the models get no normals and the lighting is wrong"},
        {false, "model_matrix", lighting_model_mat_loc, GL_FLOAT_MAT4, 1,
         "the objects are not placed, turned or scaled"},
        {false, "camera_matrix", lighting_camera_mat_loc, GL_FLOAT_MAT4, 1, "the camera and its keys do nothing"},
        {false, "proj_matrix", lighting_proj_mat_loc, GL_FLOAT_MAT4, 1, "the projection onto the window is missing"},
        {false, "normal_matrix", lighting_norm_mat_loc, GL_FLOAT_MAT4, 1,
         "the normals do not turn with the objects"},
        {false, "EyePosition", lighting_eye_loc, GL_FLOAT_VEC3, 1, "the highlights do not follow the camera"},
        {false, "NumLights", lighting_num_lights_loc, GL_INT, 1, "the shaders do not learn how many lights there are"},
        {false, "LightOn", lighting_light_on_loc, GL_INT, lights, "the light keys 0 to 3 do nothing"},
        {false, "Material", lighting_material_loc, GL_INT, 1, "every object gets the same material"},
    };
}

// The type and element count of an active attribute or uniform; false when inactive.
bool active_type(const NameCheck& check, GLenum& type, GLint& size)
{
    if (!check.attribute) {
        GLuint index = GL_INVALID_INDEX;
        glGetUniformIndices(lighting_program, 1, &check.name, &index);
        if (index == GL_INVALID_INDEX)
            return false;
        GLint t = 0;
        glGetActiveUniformsiv(lighting_program, 1, &index, GL_UNIFORM_TYPE, &t);
        glGetActiveUniformsiv(lighting_program, 1, &index, GL_UNIFORM_SIZE, &size);
        type = static_cast<GLenum>(t);
        return true;
    }
    GLint count = 0;
    glGetProgramiv(lighting_program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
        char name[256];
        glGetActiveAttrib(lighting_program, i, sizeof name, nullptr, &size, &type, name);
        if (std::strcmp(name, check.name) == 0)
            return true;
    }
    return false;
}

void check_name(const NameCheck& check)
{
    const std::string what = std::string(check.attribute ? "attribute " : "uniform ") + check.name;
    GLenum type = GL_NONE;
    GLint size = 0;
    if (check.location < 0) {
        problem(what + " not found (renamed, or unused and removed by the compiler): " + check.without);
    } else if (!active_type(check, type, size)) {
        problem(what + " is found by the viewer but not listed by the GL: " + check.without);
    } else if (type != check.type) {
        problem(what + " is " + glsl_type(type) + ", the viewer sends " + glsl_type(check.type) + ": " +
                check.without);
    } else if (size < check.elements) {  // only LightOn is an array
        problem(what + " has " + std::to_string(size) + (size == 1 ? " element" : " elements") + ", the viewer sends " +
                std::to_string(check.elements) + " (one per light): the keys of lights " + std::to_string(size) +
                " to " + std::to_string(check.elements - 1) + " do nothing");
    }
}

// ---- The blocks' layout ----

template <typename T>
constexpr GLenum gl_type();
template <>
constexpr GLenum gl_type<GLint>() { return GL_INT; }
template <>
constexpr GLenum gl_type<GLfloat>() { return GL_FLOAT; }
template <>
constexpr GLenum gl_type<vec4>() { return GL_FLOAT_VEC4; }

struct Member {
    const char* name;
    GLint offset;
    GLenum type;
};

// One member of a viewer record, its name, offset and type taken from the record itself.
#define RECORD_MEMBER(Record, member) \
    Member{#member, static_cast<GLint>(offsetof(Record, member)), gl_type<decltype(Record::member)>()}

struct BlockCheck {
    const char* name;
    GLuint index;  // as the viewer's lookup found it
    size_t records, record_size;
    std::vector<Member> members;
    const char* without;
};

std::vector<BlockCheck> block_checks()
{
    return {
        {"LightBuffer", lighting_lights_block_idx, Lights.size(), sizeof(LightProperties),
         {RECORD_MEMBER(LightProperties, type), RECORD_MEMBER(LightProperties, ambient),
          RECORD_MEMBER(LightProperties, diffuse), RECORD_MEMBER(LightProperties, specular),
          RECORD_MEMBER(LightProperties, position), RECORD_MEMBER(LightProperties, direction),
          RECORD_MEMBER(LightProperties, spotCutoff), RECORD_MEMBER(LightProperties, spotExponent)},
         "the lights' colours and places do not reach the shaders"},
        {"MaterialBuffer", lighting_materials_block_idx, Materials.size(), sizeof(MaterialProperties),
         {RECORD_MEMBER(MaterialProperties, ambient), RECORD_MEMBER(MaterialProperties, diffuse),
          RECORD_MEMBER(MaterialProperties, specular), RECORD_MEMBER(MaterialProperties, shininess)},
         "the materials do not reach the shaders"},
    };
}

struct ShaderMember {
    std::string name;  // the last part of the GL's name, without an array suffix
    GLenum type;
};

// The block's members in its first record ("lights[0].ambient"), by offset.
std::map<GLint, ShaderMember> first_record(GLuint block)
{
    GLint count = 0;
    glGetActiveUniformBlockiv(lighting_program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &count);
    std::vector<GLint> indices(static_cast<size_t>(count));
    glGetActiveUniformBlockiv(lighting_program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, indices.data());
    std::map<GLint, ShaderMember> members;
    for (const GLint i : indices) {
        const GLuint index = static_cast<GLuint>(i);
        char text[256];
        glGetActiveUniformName(lighting_program, index, sizeof text, nullptr, text);
        const std::string name = text;
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot < 3 || name.compare(dot - 3, 3, "[0]") != 0)
            continue;
        GLint offset = 0, type = 0;
        glGetActiveUniformsiv(lighting_program, 1, &index, GL_UNIFORM_OFFSET, &offset);
        glGetActiveUniformsiv(lighting_program, 1, &index, GL_UNIFORM_TYPE, &type);
        members[offset] = {name.substr(dot + 1, name.find('[', dot) - dot - 1), static_cast<GLenum>(type)};
    }
    return members;
}

bool names_a_member(const BlockCheck& check, const std::string& name)
{
    for (const Member& m : check.members)
        if (name == m.name)
            return true;
    return false;
}

void check_block_layout(const BlockCheck& check)
{
    const std::string what = std::string("block ") + check.name;
    GLint size = 0;
    glGetActiveUniformBlockiv(lighting_program, check.index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    const size_t sent = check.records * check.record_size;
    if (static_cast<size_t>(size) != sent)
        problem(what + " is " + std::to_string(size) + " bytes, the viewer sends " + std::to_string(sent) + " (" +
                std::to_string(check.records) + " records of " + std::to_string(check.record_size) +
                "): " + check.without);

    const std::map<GLint, ShaderMember> members = first_record(check.index);
    for (const Member& m : check.members) {
        const std::string at = " at byte " + std::to_string(m.offset) + " of a record, where the viewer puts " +
                               m.name + " (" + glsl_type(m.type) + "): ";
        const auto found = members.find(m.offset);
        if (found == members.end())
            problem(what + ": no member" + at + check.without);
        else if (found->second.name != m.name && names_a_member(check, found->second.name))
            problem(what + ": member " + found->second.name + " is" + at + "members reordered");
        else if (found->second.type != m.type)
            problem(what + ": member " + found->second.name + " is " + glsl_type(found->second.type) + at +
                    check.without);
    }
}

void check_block(const BlockCheck& check, const std::vector<std::string>& layouts)
{
    const std::string what = std::string("block ") + check.name;
    if (check.index == GL_INVALID_INDEX) {
        problem(what + " not found (renamed, or unused and removed by the compiler): " + check.without);
        return;
    }
    const std::string not_std140 = ", not layout(std140): its byte layout is then up to the driver, and the "
                                   "viewer sends std140 records";
    if (layouts.empty())
        problem(what + " has no declaration in the source text that the checker can read" + not_std140);
    for (const std::string& layout : layouts)
        if (layout != "std140")
            problem(what + " is declared " + layout + not_std140);
    check_block_layout(check);
}

// ---- The layout qualifiers in the source text ----

std::string without_comments(const std::string& text)
{
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, comments, " ");
}

// The block layout that a list of layout qualifiers chooses, or "" when it chooses none.
std::string chosen_layout(const std::string& qualifiers)
{
    static const std::regex layouts(R"(\b(std140|shared|packed)\b)");
    std::string chosen;
    for (std::sregex_iterator it(qualifiers.begin(), qualifiers.end(), layouts), end; it != end; ++it)
        chosen = (*it)[1];
    return chosen;
}

// Adds each uniform block's layout in `source` to `layouts`, by block name.
void read_block_layouts(const std::string& source, std::map<std::string, std::vector<std::string>>& layouts)
{
    static const std::regex declaration(R"(layout\s*\(([^)]*)\)\s*uniform\s*(;|(\w+)\s*\{)|\buniform\s+(\w+)\s*\{)");
    const std::string text = without_comments(source);
    std::string fallback = "shared";
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
        const std::smatch& m = *it;
        const std::string own = chosen_layout(m[1]);
        if (m[2] == ";")
            fallback = own.empty() ? fallback : own;
        else
            layouts[m[3].matched ? m[3].str() : m[4].str()].push_back(own.empty() ? fallback : own);
    }
}

bool read_sources(const char* const files[2], std::map<std::string, std::vector<std::string>>& layouts)
{
    for (int i = 0; i < 2; ++i) {
        const GLchar* source = ReadShader(files[i]);
        if (!source) {
            problem(std::string("cannot read ") + files[i] + ": the viewer would run without shaders and draw nothing");
            return false;
        }
        read_block_layouts(source, layouts);
        delete[] source;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (wants_help(argc, argv)) {
        std::printf("usage: %s\n%s", kUsage, kHelp);
        return 0;
    }
    if (argc != 3)
        return usage_error(kTool, kUsage, "needs a vertex and a fragment shader");

    const char* const files[2] = {argv[1], argv[2]};
    std::map<std::string, std::vector<std::string>> layouts;
    if (!read_sources(files, layouts))
        return 1;
    if (!hidden_context()) {
        glfwTerminate();
        run_under_xvfb(argv);
        return fail(kTool, "no OpenGL 4.1 core context: without a display, run it as xvfb-run -a %s %s %s", argv[0],
                    argv[1], argv[2]);
    }

    ShaderFileEntry shaders[] = {{GL_VERTEX_SHADER, files[0], 0}, {GL_FRAGMENT_SHADER, files[1], 0}, {GL_NONE, nullptr, 0}};
    lighting_program = LoadShaders(shaders);
    if (!lighting_program) {
        problem(std::string(files[0]) + " and " + files[1] +
                " do not compile or link (the log is above): the viewer would draw nothing");
    } else {
        build_materials();
        build_lights();
        look_up_lighting_names();
        for (const NameCheck& check : name_checks())
            check_name(check);
        for (const BlockCheck& check : block_checks())
            check_block(check, layouts[check.name]);
    }
    glfwTerminate();
    if (problems == 0)
        std::printf("%s and %s meet the viewer's shader contract: every name, type and block layout it uses is in place\n",
                    files[0], files[1]);
    return problems == 0 ? 0 : 1;
}
