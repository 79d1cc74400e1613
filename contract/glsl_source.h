// Reading GLSL source text as the compiler sees it, for what the GL does not report:
// the layout qualifier of a uniform block (std140 and shared get the same offsets)
// and the declared size of a uniform array (the GL may report fewer elements, those
// up to the last one used). No GL.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The text after the preprocessor as far as declarations need it: comments and line
// continuations removed, the branches of #if, #ifdef, #ifndef, #elif and #else that
// are not taken dropped, macros (#define NAME text, #define NAME(a, b) text, #undef)
// expanded (without the # and ## operators), every other directive dropped.
// Predefined: GL_core_profile, and __VERSION__ from #version. Line n of the text is
// what line n of the source became (empty for a directive or a branch not taken), so
// that a declaration found in it is named by its line in the file.
std::string preprocess_glsl(const std::string& source);

// The most replacement text the preprocessor pass writes for one source: a macro that
// would go beyond it is left as it is (and screen_glsl refuses the source).
constexpr size_t kMaxExpansionBytes = size_t(1) << 20;

// The largest shader file the lab and check_shaders read, far beyond any a learner
// writes (the viewer's loader reads up to 2 GiB).
constexpr size_t kMaxShaderSourceBytes = size_t(64) << 20;

// What a driver's compiler must not be handed, found in a source before it sees it.
struct GlslRefusal {
    int line = 0;        // 1-based; 0 when nothing was found
    std::string reason;  // what is wrong there, and what it would do
};

// The first of: a UTF-8 byte-order mark (GLSL's character set has none: the driver
// refuses the first line); a NUL byte (the driver is given only the text before it);
// #if or #elif arithmetic that C leaves undefined, in the branches the preprocessor
// reads (a division by zero, a result beyond 64 bits, a shift by a negative count or
// by 64 or more: Mesa dies of SIGFPE on "(-9223372036854775807 - 1) % -1"); macros
// that expand beyond kMaxExpansionBytes (a driver's memory grows with the expansion).
GlslRefusal screen_glsl(const std::string& source);

// The line number a compiler's log gives each line of `source`, element i for line
// i + 1: i + 1 itself until a "#line N" in a branch that is kept, which makes the
// next line N.
std::vector<int> compiler_line_numbers(const std::string& source);

// Adds the layout of each uniform block declared in the preprocessed `text` to
// `layouts` under the block's name: "std140", "shared" or "packed", from the block's
// own layout qualifier, else from the last "layout(...) uniform;" before it, else
// "shared" (the GL's default).
void read_block_layouts(const std::string& text, std::map<std::string, std::vector<std::string>>& layouts);

// The declared size of the uniform array `name` in the preprocessed `text` (a number,
// or a "const int" of the text), or 0 when it is not declared so.
int declared_array_size(const std::string& text, const std::string& name);

// The line (1-based) on which `name` is first declared in the preprocessed `text`
// with the storage qualifier `qualifier` ("uniform", "in", "attribute"): a variable
// of a declaration that qualifier opens, or a block's name before its "{"; 0 when
// there is none.
int declaration_line(const std::string& text, const std::string& qualifier, const std::string& name);
