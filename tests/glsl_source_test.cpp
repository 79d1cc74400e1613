// The preprocessor pass and the declarations read from its text: which layout each
// uniform block gets, and a uniform array's declared size, from sources written with
// comments, macros and conditional branches; #if arithmetic with C's operators and no
// undefined behaviour; the screening of hostile sources before a driver sees them; the
// line numbers a compiler gives after #line.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "glsl_source.h"
#include "hostile_glsl.h"

namespace {

// Runs small GLSL sources through preprocess_glsl and hands the resulting text to one of two
// readers: read_block_layouts, which fills a map from block name to layouts, or
// declared_array_size, which returns a number. Each table row becomes a test of its own, named
// through case_name, which needs a name member in the row type. The last test compares the
// preprocessed text itself, so a fault in that pass can be told from one in the readers.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// The name becomes part of a gtest test name, so it must be unique in its table and made of
// letters, digits and underscores.
struct LayoutCase {
    const char* name;
    std::string source;
    std::string layouts;  // "Block=layout" for each block, in name order, space-separated
};

// A default such as "layout(std140) uniform;" counts for blocks declared after it, and a block
// with no layout at all is shared, as GLSL has it. In the arithmetic row N is 4, so (4 + 1) * 2 ==
// 10 holds, N2 is not defined, and the branch is taken. Blocks in branches not taken must be
// missing from the result: if_0 expects B alone.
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

// Turns what the reader found into one line that a row can state, such as "A=std140 B=shared". A
// block recorded with two layouts would appear twice and fail the comparison.
std::string layouts_of(const std::string& source)
{
    // The map sorts by block name, so the text does not depend on the order of declaration.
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
    // The source is printed on failure because the row's name alone does not show the GLSL.
    EXPECT_EQ(layouts_of(GetParam().source), GetParam().layouts) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Sources, BlockLayout, ::testing::ValuesIn(kLayoutCases), case_name<LayoutCase>);

// A size of 0 is expected both when LightOn is not declared as an array and when its size cannot
// be worked out.
struct SizeCase {
    const char* name;
    std::string source;
    int size;
};

// LightOnce begins with LightOn, so its row fails if the reader matches a prefix instead of the
// whole name.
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
    // Preprocessing comes first so that a macro size is already a number: in the macro row the
    // reader sees LightOn[8].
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

// ---- #if arithmetic ----

struct ConditionCase {
    const char* name;
    const char* condition;
    bool holds;
};

// C's operators and precedence, on 64-bit values to their ends.
const ConditionCase kConditionCases[] = {
    {"shift_left", "(1 << 3) == 8", true},
    {"shift_right_of_a_negative_is_arithmetic", "-8 >> 1 == -4", true},
    {"shift_binds_looser_than_sum", "1 << 2 + 1 == 8", true},
    {"bitwise_and_binds_looser_than_equality", "(6 & 3 == 3) == 0", true},
    {"bitwise_or_and_xor", "(5 | 2) == 7 && (5 ^ 1) == 4", true},
    {"complement", "~0 == -1", true},
    {"equality_looser_than_relation", "1 == 2 < 3", true},
    {"largest_value", "9223372036854775807 > 0", true},
    {"smallest_value", "-9223372036854775807 - 1 < 0", true},
    {"highest_shift", "1 << 62 == 4611686018427387904", true},
    {"largest_product", "3037000499 * 3037000499 == 9223372030926249001", true},
    {"division_truncates", "-7 / 2 == -3 && -7 % 2 == -1", true},
    {"hexadecimal", "0x10 == 16", true},
    {"false_comparison", "2 > 3", false},
};

class Condition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Condition, HoldsAsInC)
{
    const std::string source = std::string("#if ") + GetParam().condition + "\nyes\n#else\nno\n#endif\n";
    EXPECT_EQ(preprocess_glsl(source), GetParam().holds ? "\nyes\n\n\n\n" : "\n\n\nno\n\n");  // lines kept
    EXPECT_EQ(screen_glsl(source).line, 0) << screen_glsl(source).reason;
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, Condition, ::testing::ValuesIn(kConditionCases), case_name<ConditionCase>);

// ---- sources no driver is handed ----

struct HostileCase {
    const char* name;
    std::string source;
    int line;            // 0: nothing to refuse
    const char* reason;  // the start of it
};

const std::string kVersion = "#version 410 core\n";
const std::string kUndefined = ": undefined arithmetic, which a driver's preprocessor may crash on";

const HostileCase kHostileCases[] = {
    // Mesa dies of SIGFPE on the first two.
    {"remainder_of_the_smallest_by_minus_one", kVersion + "#if (-9223372036854775807 - 1) % -1\n#endif\n", 2,
     "#if -9223372036854775808 % -1 overflows 64 bits"},
    {"quotient_of_the_smallest_by_minus_one", kVersion + "#if (-9223372036854775807 - 1) / -1\n#endif\n", 2,
     "#if -9223372036854775808 / -1 overflows 64 bits"},
    {"product", kVersion + "#if 5 * 9223372036854775807\n#endif\n", 2, "#if 5 * 9223372036854775807 overflows 64 bits"},
    {"sum", kVersion + "#if 9223372036854775807 + 1\n#endif\n", 2, "#if 9223372036854775807 + 1 overflows 64 bits"},
    {"difference", kVersion + "#if -9223372036854775807 - 2\n#endif\n", 2,
     "#if -9223372036854775807 - 2 overflows 64 bits"},
    {"negation", kVersion + "#if -(-9223372036854775807 - 1)\n#endif\n", 2,
     "#if -(-9223372036854775808) overflows 64 bits"},
    {"shift_into_the_sign", kVersion + "#if (1 << 63) % -1\n#endif\n", 2, "#if 1 << 63 overflows 64 bits"},
    {"shift_by_64", kVersion + "#if 1 << 64\n#endif\n", 2, "#if 1 << 64 shifts by more than 63 or less than 0"},
    {"shift_by_a_negative_count", kVersion + "#if 1 >> -1\n#endif\n", 2,
     "#if 1 >> -1 shifts by more than 63 or less than 0"},
    {"negative_shifted_left", kVersion + "#if -1 << 1\n#endif\n", 2, "#if -1 << 1 shifts a negative number left"},
    {"division_by_zero", kVersion + "#if 1 / 0\n#endif\n", 2, "#if 1 / 0 divides by zero"},
    {"remainder_by_zero", kVersion + "#if 1 % 0\n#endif\n", 2, "#if 1 % 0 divides by zero"},
    // Drivers evaluate both sides of && and ||.
    {"behind_a_false_and", kVersion + "#if 0 && (-9223372036854775807 - 1) % -1\n#endif\n", 2,
     "#if -9223372036854775808 % -1 overflows 64 bits"},
    {"elif_after_a_taken_branch", kVersion + "#if 1\n#elif (-9223372036854775807 - 1) % -1\n#endif\n", 3,
     "#elif -9223372036854775808 % -1 overflows 64 bits"},
    {"through_a_macro", kVersion + "#define LOWEST (-9223372036854775807 - 1)\n#if LOWEST % -1\n#endif\n", 3,
     "#if -9223372036854775808 % -1 overflows 64 bits"},
    {"literal_beyond_64_bits", kVersion + "#if 9223372036854775808 > 0\n#endif\n", 2,
     "#if 9223372036854775808 does not fit in 64 bits"},
    {"after_continued_lines", kVersion + "int a = 1 + \\\n  2;\n#if 1 / 0\n#endif\n", 4, "#if 1 / 0 divides by zero"},
    {"exponential_macros", kVersion + doubling_macros("int big = A60;\n"), 63, "its macros expand beyond 1048576 bytes of text"},
    {"byte_order_mark", "\xEF\xBB\xBF" + kVersion + "void main() {}\n", 1,
     "the file begins with a UTF-8 byte-order mark"},
    {"nul_byte", kVersion + "void main() {}\n  " + std::string(1, '\0') + "junk\n", 3, "a NUL byte at column 3"},
    // Handed over as they are.
    {"in_a_skipped_branch", kVersion + "#if 0\n#if (-9223372036854775807 - 1) % -1\n#endif\n#endif\n", 0, ""},
    {"in_a_comment", kVersion + "// #if 1 / 0\n/* #if 1 / 0 */\n", 0, ""},
    {"exponential_macros_never_used", kVersion + doubling_macros("int small = A2;\n"), 0, ""},
    {"byte_order_mark_after_the_start", kVersion + "// \xEF\xBB\xBF\n", 0, ""},
};

class HostileSource : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileSource, IsRefusedWithItsLineBeforeADriverSeesIt)
{
    const GlslRefusal refusal = screen_glsl(GetParam().source);
    EXPECT_EQ(refusal.line, GetParam().line) << refusal.reason;
    EXPECT_EQ(refusal.reason.rfind(GetParam().reason, 0), 0u) << refusal.reason;
    if (std::string(GetParam().reason).rfind("#", 0) == 0) {
        ASSERT_GT(refusal.reason.size(), kUndefined.size());
        EXPECT_EQ(refusal.reason.substr(refusal.reason.size() - kUndefined.size()), kUndefined);
    }
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, HostileSource, ::testing::ValuesIn(kHostileCases), case_name<HostileCase>);

TEST(Preprocessor, ScreensTheShippedShadersThrough)
{
    for (const char* name : {"/lighting.vert", "/lighting.frag"}) {
        std::ifstream file(std::string(SOURCE_DIR) + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        ASSERT_GT(text.str().size(), 100u) << name;
        const GlslRefusal refusal = screen_glsl(text.str());
        EXPECT_EQ(refusal.line, 0) << name << ": " << refusal.reason;
    }
}

// ---- line numbers after #line ----

struct NumberingCase {
    const char* name;
    const char* source;
    const char* numbers;  // of each line, space-separated
};

const NumberingCase kNumberingCases[] = {
    {"without_line", "a\nb\nc", "1 2 3"},
    {"line_1000", "#version 410 core\n#line 1000\nx\ny", "1 2 1000 1001"},
    {"line_with_a_source_number", "#line 10 3\nx", "1 10"},
    {"line_from_a_macro", "#define N 500\n#line N\nx", "1 2 500"},
    {"line_in_a_skipped_branch", "#if 0\n#line 50\n#endif\nx", "1 2 3 4"},
    {"line_that_is_no_number", "#line 10 + 5\nx", "1 2"},
    {"continued_line_keeps_the_count", "a \\\nb\nc", "1 2 3"},
    {"block_comment_over_lines", "/* one\ntwo */ x\n#line 7\ny", "1 2 3 7"},
};

class Numbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(Numbering, IsTheCompilers)
{
    std::string numbers;
    for (int n : compiler_line_numbers(GetParam().source))
        numbers += (numbers.empty() ? "" : " ") + std::to_string(n);
    EXPECT_EQ(numbers, GetParam().numbers);
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, Numbering, ::testing::ValuesIn(kNumberingCases), case_name<NumberingCase>);

}  // namespace
