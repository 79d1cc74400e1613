// The preprocessor pass and the declarations read from its text: which layout each
// uniform block gets, and a uniform array's declared size, from sources written with
// comments, macros and conditional branches.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "glsl_source.h"

namespace {

template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct LayoutCase {
    const char* name;
    std::string source;
    std::string layouts;  // "Block=layout" for each block, in name order, space-separated
};

const LayoutCase kLayoutCases[] = {
    {"own_qualifier", "layout(std140) uniform A { vec4 a; };", "A=std140"},
    {"none_is_shared", "uniform A { vec4 a; };", "A=shared"},
    {"default_before", "layout(std140) uniform;\nuniform A { vec4 a; };", "A=std140"},
    {"default_after", "uniform A { vec4 a; };\nlayout(std140) uniform;", "A=shared"},
    {"own_over_default", "layout(std140) uniform;\nlayout(packed) uniform A { vec4 a; };", "A=packed"},
    {"last_in_a_list_wins", "layout(std140, shared) uniform A { vec4 a; };", "A=shared"},
    {"other_qualifier_keeps_default", "layout(std140) uniform;\nlayout(row_major) uniform A { mat4 m; };", "A=std140"},
    {"instance_name", "layout(std140) uniform A { vec4 a; } inst;\nuniform B { vec4 b; };", "A=std140 B=shared"},
    {"in_a_block_comment", "/* layout(std140) */ uniform A { vec4 a; };", "A=shared"},
    {"in_a_line_comment", "// layout(std140)\nuniform A { vec4 a; };", "A=shared"},
    {"object_macro", "#define STD140 layout(std140)\nSTD140 uniform A { vec4 a; };", "A=std140"},
    {"macro_of_macros", "#define L std140\n#define Q layout(L)\nQ uniform A { vec4 a; };", "A=std140"},
    {"function_macro", "#define LAYOUT(x, y) layout(x) uniform y\nLAYOUT(std140, A) { vec4 a; };", "A=std140"},
    {"undefined_again", "#define Q layout(std140)\n#undef Q\nQ uniform A { vec4 a; };", "A=shared"},
    {"continued_define", "#define Q layout( \\\nstd140)\nQ uniform A { vec4 a; };", "A=std140"},
    {"ifdef_taken", "#define USE\n#ifdef USE\nlayout(std140) uniform;\n#endif\nuniform A { vec4 a; };", "A=std140"},
    {"ifdef_not_taken", "#ifdef USE\nlayout(std140) uniform;\n#endif\nuniform A { vec4 a; };", "A=shared"},
    {"ifndef_else", "#ifndef GL_ES\nlayout(std140) uniform;\n#else\nlayout(shared) uniform;\n#endif\nuniform A {};",
     "A=std140"},
    {"else_of_a_taken_if", "#if 1\n#else\nlayout(std140) uniform;\n#endif\nuniform A { vec4 a; };", "A=shared"},
    {"if_0", "#if 0\nlayout(std140) uniform A { vec4 a; };\n#endif\nuniform B { vec4 b; };", "B=shared"},
    {"elif_taken", "#if 0\n#elif 2 > 1\nlayout(std140) uniform;\n#endif\nuniform A { vec4 a; };", "A=std140"},
    {"elif_after_a_taken_branch", "#if 1\n#elif 1\nlayout(std140) uniform;\n#endif\nuniform A { vec4 a; };",
     "A=shared"},
    {"nested_in_an_untaken_branch",
     "#if 0\n#if 1\n#else\nlayout(std140) uniform;\n#endif\n#endif\nuniform A { vec4 a; };", "A=shared"},
    {"defined_and_version",
     "#version 410 core\n#define USE\n#if defined(USE) && __VERSION__ >= 400\nlayout(std140) uniform;\n#endif\n"
     "uniform A { vec4 a; };",
     "A=std140"},
    {"version_too_low",
     "#version 330 core\n#if __VERSION__ >= 400\nlayout(std140) uniform;\n#endif\nuniform A { vec4 a; };", "A=shared"},
    {"core_profile", "#ifdef GL_core_profile\nlayout(std140) uniform;\n#endif\nuniform A { vec4 a; };", "A=std140"},
    {"arithmetic",
     "#define N 4\n#if (N + 1) * 2 == 10 && !defined N2 || 0\nlayout(std140) uniform;\n#endif\n"
     "uniform A { vec4 a; };",
     "A=std140"},
    {"unreadable_condition_is_false", "#if 1 +\nlayout(std140) uniform;\n#endif\nuniform A { vec4 a; };", "A=shared"},
};

std::string layouts_of(const std::string& source)
{
    std::map<std::string, std::vector<std::string>> layouts;
    read_block_layouts(preprocess_glsl(source), layouts);
    std::string out;
    for (const auto& block : layouts)
        for (const std::string& layout : block.second)
            out += (out.empty() ? "" : " ") + block.first + "=" + layout;
    return out;
}

class BlockLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BlockLayout, IsReadFromThePreprocessedText)
{
    EXPECT_EQ(layouts_of(GetParam().source), GetParam().layouts) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Sources, BlockLayout, ::testing::ValuesIn(kLayoutCases), case_name<LayoutCase>);

struct SizeCase {
    const char* name;
    std::string source;
    int size;
};

const SizeCase kSizeCases[] = {
    {"number", "uniform int LightOn[4];", 4},
    {"const_int", "const int MaxLights = 6;\nuniform int LightOn[MaxLights];", 6},
    {"macro", "#define N 8\nuniform bool LightOn[N];", 8},
    {"precision_qualifier", "uniform highp int LightOn[3];", 3},
    {"not_an_array", "uniform int LightOn;", 0},
    {"another_name", "uniform int LightOnce[4];", 0},
    {"unknown_constant", "uniform int LightOn[Count];", 0},
};

class ArraySize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ArraySize, IsTheDeclaredOne)
{
    EXPECT_EQ(declared_array_size(preprocess_glsl(GetParam().source), "LightOn"), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Sources, ArraySize, ::testing::ValuesIn(kSizeCases), case_name<SizeCase>);

// Lines keep their order and their numbers; directives and branches not taken leave
// empty lines behind.
TEST(Preprocessor, KeepsTheTextOfTakenBranchesOnly)
{
    EXPECT_EQ(preprocess_glsl("#version 410 core\na\n#if 0\nb\n#else\nc\n#endif\nd"), "\na\n\n\n\nc\n\nd\n");
}

// The line of a name's declaration, as the file numbers it, past everything that
// removes or joins lines.
struct LineCase {
    const char* name;
    std::string source;
    const char* qualifier;
    const char* declared;
    int line;
};

class DeclarationLine : public ::testing::TestWithParam<LineCase> {};

const LineCase kLineCases[] = {
    {"first_line", "uniform float a;", "uniform", "a", 1},
    {"after_a_block_comment", "/* one\ntwo\nthree */\nuniform float a;", "uniform", "a", 4},
    {"after_line_comments", "// one\n// two\nuniform float a; // = 2.0", "uniform", "a", 3},
    {"after_a_continued_line", "#define A \\\n  1\nuniform float a;", "uniform", "a", 3},
    {"after_a_branch_not_taken", "#if 0\nuniform float a;\n#endif\nuniform float a;", "uniform", "a", 4},
    {"crlf_line_ends", "#version 410 core\r\n\r\nuniform vec3 tint;\r\n", "uniform", "tint", 3},
    {"one_of_a_list", "uniform float a,\n    b;", "uniform", "b", 2},
    {"with_a_layout", "layout(location = 0)\nin vec4 aPos;", "in", "aPos", 2},
    {"a_block", "\n\nlayout(std140) uniform LightBufer {\n  vec4 x;\n};", "uniform", "LightBufer", 3},
    {"not_a_block_member", "uniform B {\n  float a;\n};\nuniform float a;", "uniform", "a", 4},
    {"not_a_use", "void main() { a = 1.0; }\nuniform float a;", "uniform", "a", 2},
    {"a_name_in_a_macro", "#define DECLARE(n) uniform float n;\n\nDECLARE(a)", "uniform", "a", 3},
    {"other_qualifier", "in vec3 a;", "uniform", "a", 0},
    {"not_declared", "uniform float b;", "uniform", "a", 0},
};

TEST_P(DeclarationLine, IsTheLineOfTheFile)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(declaration_line(preprocess_glsl(c.source), c.qualifier, c.declared), c.line);
}

INSTANTIATE_TEST_SUITE_P(Sources, DeclarationLine, ::testing::ValuesIn(kLineCases), case_name<LineCase>);

}  // namespace
