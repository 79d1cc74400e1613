// Sections: comments and continued lines; macros; #if expressions; the directives;
// the screening of a source for a driver; declarations in the preprocessed text.
//
// Choices:
// - The preprocessor pass is as small as declarations need: an unknown identifier in
//   an #if expression is 0 and an expression it cannot read is false, as the GLSL
//   compiler would have refused it anyway (the pair is graded only once it links).
// - #if arithmetic is 64-bit, as drivers' preprocessors do it, and every operand is
//   evaluated, as they evaluate both sides of && and || (Mesa divides by the right
//   side of "0 && 1 / 0"): what C leaves undefined is a fault wherever it stands, so
//   that no such expression reaches a driver.
// - A continued line's breaks are put back after the line it joins, so that every
//   line keeps its number (compilers count them so).
#include "glsl_source.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>

namespace {

// ---- Comments and continued lines ----

std::string without_continuations(const std::string& text)
{
    std::string out;
    size_t joined = 0;  // line breaks taken out of the line being joined
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t continuation = text.compare(i, 2, "\\\n") == 0 ? 2 : text.compare(i, 3, "\\\r\n") == 0 ? 3 : 0;
        if (continuation) {
            i += continuation - 1;
            ++joined;
            continue;
        }
        out += text[i];
        if (text[i] == '\n') {
            out.append(joined, '\n');
            joined = 0;
        }
    }
    return out;
}

// Each comment becomes one space; a block comment keeps its line breaks, so that the
// directives stay on their lines.
std::string without_comments(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
            out += " \n";
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 2;
            out += ' ';
            for (size_t j = i; j < stop; ++j)
                if (text[j] == '\n')
                    out += '\n';
            i = stop - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- Macros ----

struct Macro {
    bool function_like;
    std::vector<std::string> params;  // a function-like macro's
    std::string body;
};
using Macros = std::map<std::string, Macro>;

bool starts_identifier(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool continues_identifier(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of the identifier or number (kept whole: 1e5, 0x1F, 2.0) starting at `i`,
// or `i` when neither starts there.
size_t word_end(const std::string& text, size_t i)
{
    if (i >= text.size())
        return i;
    const bool number = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (!number && !starts_identifier(text[i]))
        return i;
    size_t end = i;
    while (end < text.size() && (continues_identifier(text[end]) || (number && text[end] == '.')))
        ++end;
    return end;
}

// The arguments of a call whose "(" is at or after `i`, past spaces; `i` moves past
// its ")". False when no complete call follows.
bool read_arguments(const std::string& text, size_t& i, std::vector<std::string>& args)
{
    size_t at = text.find_first_not_of(" \t", i);
    if (at == std::string::npos || text[at] != '(')
        return false;
    args.assign(1, "");
    int depth = 0;
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ')' && depth == 0) {
            i = at + 1;
            return true;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && depth == 0)
            args.emplace_back();
        else
            args.back() += c;
    }
    return false;
}

// A function-like macro's body with its parameters replaced by the arguments.
std::string substitute(const Macro& macro, const std::vector<std::string>& args)
{
    std::string out;
    for (size_t i = 0; i < macro.body.size();) {
        const size_t end = word_end(macro.body, i);
        if (end == i) {
            out += macro.body[i++];
            continue;
        }
        const std::string word = macro.body.substr(i, end - i);
        const auto param = std::find(macro.params.begin(), macro.params.end(), word);
        const size_t k = static_cast<size_t>(param - macro.params.begin());
        out += param != macro.params.end() && k < args.size() ? args[k] : word;
        i = end;
    }
    return out;
}

// How far expansion may go: macros that expand to themselves twice over would
// otherwise grow the text exponentially.
struct Expansion {
    std::set<std::string> expanding;   // the macros being replaced, never again within themselves
    size_t budget = kMaxExpansionBytes;  // bytes of replacement text left for the whole source
    bool exhausted = false;            // a replacement was left out for want of budget
};
constexpr size_t kMaxNesting = 64;

// `text` with its macros replaced, again within each replacement.
std::string expand(const std::string& text, const Macros& macros, Expansion& e)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t end = word_end(text, i);
        if (end == i) {
            out += text[i++];
            continue;
        }
        const std::string word = text.substr(i, end - i);
        i = end;
        const auto macro = macros.find(word);
        std::vector<std::string> args;
        if (macro == macros.end() || e.expanding.count(word) || e.expanding.size() >= kMaxNesting ||
            (macro->second.function_like && !read_arguments(text, i, args))) {
            out += word;
            continue;
        }
        const std::string body = macro->second.function_like ? substitute(macro->second, args) : macro->second.body;
        if (body.size() > e.budget) {
            e.exhausted = true;
            out += word;
            continue;
        }
        e.budget -= body.size();
        e.expanding.insert(word);
        out += " " + expand(body, macros, e) + " ";
        e.expanding.erase(word);
    }
    return out;
}

// ---- #if expressions ----

using Value = int64_t;
constexpr Value kMaxValue = INT64_MAX, kMinValue = INT64_MIN;

// The binary operators, loosest first, a level's longer ones before their prefixes.
const std::vector<std::vector<const char*>> kBinaryLevels = {
    {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"},
};

// A recursive-descent reading of the integer expressions #if and #elif take, after
// defined(...) and the macros are replaced, with C's operators and precedence;
// identifiers left are 0.
struct Expression {
    std::string text;
    size_t at = 0;
    bool failed = false;  // not an expression this reading takes
    std::string fault;    // the first operation C leaves undefined, "" when none
    size_t depth = 0;     // of parentheses and unary operators

    void skip_spaces()
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    bool take(const char* op)
    {
        skip_spaces();
        const size_t n = std::char_traits<char>::length(op);
        if (text.compare(at, n, op) != 0)
            return false;
        // "<" is not "<=" or "<<", and "&" is not "&&"
        if (n == 1 && at + 1 < text.size() && (text[at + 1] == '=' || text[at + 1] == op[0]) && op[0] != '(' &&
            op[0] != ')')
            return false;
        at += n;
        return true;
    }
    Value undefined(const std::string& what)
    {
        if (fault.empty())
            fault = what;
        return 0;
    }
    Value overflow(Value a, const char* op, Value b)
    {
        return undefined(std::to_string(a) + " " + op + " " + std::to_string(b) + " overflows 64 bits");
    }
    Value primary()
    {
        if (++depth > kMaxNesting)
            failed = true;
        const Value value = failed ? 0 : operand();
        --depth;
        return value;
    }
    Value number()
    {
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str() + at, &end, 0);
        const size_t start = at;
        at = static_cast<size_t>(end - text.c_str());
        const std::string digits = text.substr(start, at - start);
        while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])))  // a u suffix
            ++at;
        return errno == ERANGE ? undefined(digits + " does not fit in 64 bits") : value;
    }
    Value operand()
    {
        skip_spaces();
        if (take("(")) {
            const Value value = binary(0);
            if (!take(")"))
                failed = true;
            return value;
        }
        if (take("!"))
            return !primary();
        if (take("~"))
            return ~primary();
        if (take("+"))
            return primary();
        if (take("-")) {
            const Value value = primary();
            return value == kMinValue ? undefined("-(" + std::to_string(value) + ") overflows 64 bits") : -value;
        }
        if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            return number();
        if (at < text.size() && starts_identifier(text[at])) {
            while (at < text.size() && continues_identifier(text[at]))
                ++at;
            return 0;
        }
        failed = true;
        return 0;
    }
    Value multiply(Value a, Value b)
    {
        const bool fits = a == 0 || b == 0 ||
                          (a > 0 ? (b > 0 ? a <= kMaxValue / b : b >= kMinValue / a)
                                 : (b > 0 ? a >= kMinValue / b : a >= kMaxValue / b));
        return fits ? a * b : overflow(a, "*", b);
    }
    Value divide(Value a, const char* op, Value b)
    {
        if (b == 0)
            return undefined(std::to_string(a) + " " + op + " 0 divides by zero");
        if (a == kMinValue && b == -1)
            return overflow(a, op, b);
        return op[0] == '/' ? a / b : a % b;
    }
    Value shift(Value a, const char* op, Value b)
    {
        const std::string what = std::to_string(a) + " " + op + " " + std::to_string(b);
        if (b < 0 || b > 63)
            return undefined(what + " shifts by more than 63 or less than 0");
        if (op[0] == '>')
            return a >= 0 ? a >> b : ~(~a >> b);  // arithmetic, wherever it is implementation-defined
        if (a < 0)
            return undefined(what + " shifts a negative number left");
        return a > (kMaxValue >> b) ? undefined(what + " overflows 64 bits") : a << b;
    }
    Value apply(const std::string& op, Value a, Value b)
    {
        if (op == "||")
            return a || b;
        if (op == "&&")
            return a && b;
        if (op == "|")
            return a | b;
        if (op == "^")
            return a ^ b;
        if (op == "&")
            return a & b;
        if (op == "==")
            return a == b;
        if (op == "!=")
            return a != b;
        if (op == "<=")
            return a <= b;
        if (op == ">=")
            return a >= b;
        if (op == "<")
            return a < b;
        if (op == ">")
            return a > b;
        if (op == "<<" || op == ">>")
            return shift(a, op.c_str(), b);
        if (op == "+")
            return (b > 0 ? a > kMaxValue - b : a < kMinValue - b) ? overflow(a, "+", b) : a + b;
        if (op == "-")
            return (b < 0 ? a > kMaxValue + b : a < kMinValue + b) ? overflow(a, "-", b) : a - b;
        if (op == "*")
            return multiply(a, b);
        return divide(a, op.c_str(), b);
    }
    // The operators of `level` and every tighter one, left to right.
    Value binary(size_t level)
    {
        if (level == kBinaryLevels.size())
            return primary();
        Value value = binary(level + 1);
        for (;;) {
            const auto& ops = kBinaryLevels[level];
            const auto op = std::find_if(ops.begin(), ops.end(), [&](const char* o) { return take(o); });
            if (op == ops.end())
                return value;
            const Value right = binary(level + 1);
            value = apply(*op, value, right);
        }
    }
};

// "defined NAME" and "defined(NAME)" as 1 or 0 (0 for a malformed test).
std::string with_defined_replaced(const std::string& text, const Macros& macros)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t end = word_end(text, i);
        if (end == i || text.compare(i, end - i, "defined") != 0) {
            out.append(text, i, end == i ? 1 : end - i);
            i = end == i ? i + 1 : end;
            continue;
        }
        size_t at = text.find_first_not_of(" \t", end);
        const bool parenthesised = at != std::string::npos && text[at] == '(';
        if (parenthesised)
            at = text.find_first_not_of(" \t", at + 1);
        const size_t name_end = at == std::string::npos ? at : word_end(text, at);
        if (at == std::string::npos || name_end == at) {
            out += " 0 ";
            i = end;
            continue;
        }
        out += macros.count(text.substr(at, name_end - at)) ? " 1 " : " 0 ";
        i = name_end;
        const size_t close = parenthesised ? text.find_first_not_of(" \t", name_end) : std::string::npos;
        if (close != std::string::npos && text[close] == ')')
            i = close + 1;
    }
    return out;
}

// ---- The directives ----

// One level of #if nesting.
struct Branch {
    bool outer_active;  // the text around the #if is kept
    bool taken;         // one of its branches was kept already
    bool active;        // the text of the current branch is kept
};

struct Preprocessor {
    Macros macros = {{"GL_core_profile", {false, {}, "1"}}, {"__VERSION__", {false, {}, "110"}}};
    std::vector<Branch> branches;
    Expansion expansion;
    std::string out;
    int line_number = 0;                  // of the line being read, 1-based
    int next_compiler_line = 1;           // the number a compiler gives the next line
    std::vector<int> compiler_lines;      // the number it gave each line read
    GlslRefusal refusal;                  // the first fault found

    bool active() const { return branches.empty() || branches.back().active; }

    void refuse(const std::string& reason)
    {
        if (refusal.line == 0)
            refusal = {line_number, reason};
    }
    // The condition of an #if or #elif, its arithmetic faults refused.
    bool holds(const std::string& name, const std::string& condition)
    {
        Expression e;
        e.text = expand(with_defined_replaced(condition, macros), macros, expansion);
        const Value value = e.binary(0);
        e.skip_spaces();
        if (!e.fault.empty())
            refuse("#" + name + " " + e.fault + ": undefined arithmetic, which a driver's preprocessor may crash on");
        return !e.failed && e.at == e.text.size() && value != 0;
    }
    // "#line N" or "#line N S": the next line is line N (numbers after the macros are
    // replaced, as compilers take them; anything else they refuse, and the numbering
    // stays).
    void renumber(const std::string& rest)
    {
        std::istringstream words(expand(rest, macros, expansion));
        std::vector<std::string> numbers;
        for (std::string word; words >> word;)
            numbers.push_back(word);
        const auto is_number = [](const std::string& w) {
            return w.size() < 10 && w.find_first_not_of("0123456789") == std::string::npos;
        };
        if ((numbers.size() == 1 || numbers.size() == 2) && std::all_of(numbers.begin(), numbers.end(), is_number))
            next_compiler_line = std::atoi(numbers[0].c_str());
    }

    void open(bool condition)
    {
        const bool outer = active();
        branches.push_back({outer, outer && condition, outer && condition});
    }
    void alternative(bool condition, bool is_else)
    {
        if (branches.empty())
            return;
        Branch& b = branches.back();
        b.active = b.outer_active && !b.taken && (is_else || condition);
        b.taken = b.taken || b.active;
    }
    void define(const std::string& rest)
    {
        size_t end = 0;
        while (end < rest.size() && continues_identifier(rest[end]))
            ++end;
        if (end == 0)
            return;
        Macro macro{false, {}, rest.substr(end)};
        std::vector<std::string> params;
        size_t after = end;
        if (end < rest.size() && rest[end] == '(' && read_arguments(rest, after, params)) {
            macro.function_like = true;
            for (const std::string& p : params) {
                const size_t first = p.find_first_not_of(" \t");
                if (first != std::string::npos)
                    macro.params.push_back(p.substr(first, p.find_last_not_of(" \t") - first + 1));
            }
            macro.body = rest.substr(after);
        }
        macros[rest.substr(0, end)] = macro;
    }
    void directive(const std::string& name, const std::string& rest)
    {
        const std::string word = rest.substr(0, rest.find_first_of(" \t"));
        if (name == "if")
            open(active() && holds(name, rest));
        else if (name == "ifdef")
            open(macros.count(word) != 0);
        else if (name == "ifndef")
            open(macros.count(word) == 0);
        else if (name == "elif")
            alternative(!branches.empty() && branches.back().outer_active && holds(name, rest), false);
        else if (name == "else")
            alternative(true, true);
        else if (name == "endif" && !branches.empty())
            branches.pop_back();
        else if (!active())
            return;
        else if (name == "define")
            define(rest);
        else if (name == "undef")
            macros.erase(word);
        else if (name == "version")
            macros["__VERSION__"] = {false, {}, word};
        else if (name == "line")
            renumber(rest);
    }
    void line(const std::string& text)
    {
        ++line_number;
        compiler_lines.push_back(next_compiler_line++);
        read_line(text);
        if (expansion.exhausted)
            refuse("its macros expand beyond " + std::to_string(kMaxExpansionBytes) +
                   " bytes of text, which a driver's memory would grow with");
    }
    // Every line of the source gives one line of the text, empty for a directive or a
    // branch not taken, so that a declaration keeps its line number.
    void read_line(const std::string& text)
    {
        const size_t hash = text.find_first_not_of(" \t\r\f\v");
        if (hash == std::string::npos || text[hash] != '#') {
            out += (active() ? expand(text, macros, expansion) : std::string()) + "\n";
            return;
        }
        out += "\n";
        const size_t name = std::min(text.find_first_not_of(" \t", hash + 1), text.size());
        const size_t name_end = std::max(word_end(text, name), name);
        const size_t rest = std::min(text.find_first_not_of(" \t", name_end), text.size());
        const size_t rest_end = text.find_last_not_of(" \t\r\f\v") + 1;
        directive(text.substr(name, name_end - name), text.substr(rest, rest_end > rest ? rest_end - rest : 0));
    }
};

Preprocessor run_preprocessor(const std::string& source)
{
    const std::string text = without_comments(without_continuations(source));
    Preprocessor p;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        p.line(text.substr(start, end - start));
        start = end + 1;
    }
    return p;
}

}  // namespace

std::string preprocess_glsl(const std::string& source) { return run_preprocessor(source).out; }

std::vector<int> compiler_line_numbers(const std::string& source) { return run_preprocessor(source).compiler_lines; }

// ---- Screening a source for a driver ----

GlslRefusal screen_glsl(const std::string& source)
{
    if (source.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return {1, "the file begins with a UTF-8 byte-order mark, which GLSL does not allow (a driver reports an "
                   "unexpected token at the #version): save it without one"};
    const size_t nul = source.find('\0');
    if (nul != std::string::npos) {
        const size_t line_start = source.rfind('\n', nul);
        const size_t column = nul - (line_start == std::string::npos ? 0 : line_start + 1) + 1;
        return {1 + static_cast<int>(std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(nul), '\n')),
                "a NUL byte at column " + std::to_string(column) +
                    ": a shader is text, and a driver is given only what comes before it"};
    }
    return run_preprocessor(source).refusal;
}

// ---- Declarations in the preprocessed text ----

namespace {

// The text's words and its other characters one by one, spaces left out; with
// `lines`, the line (1-based) of each token too.
std::vector<std::string> tokens_of(const std::string& text, std::vector<int>* lines = nullptr)
{
    std::vector<std::string> tokens;
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        const size_t end = word_end(text, i);
        if (end > i) {
            tokens.push_back(text.substr(i, end - i));
            i = end;
        } else {
            if (text[i] == '\n')
                ++line;
            else if (!std::isspace(static_cast<unsigned char>(text[i])))
                tokens.emplace_back(1, text[i]);
            ++i;
        }
        if (lines)
            lines->resize(tokens.size(), line);
    }
    return tokens;
}

bool is(const std::vector<std::string>& t, size_t i, const char* word) { return i < t.size() && t[i] == word; }

}  // namespace

void read_block_layouts(const std::string& text, std::map<std::string, std::vector<std::string>>& layouts)
{
    const std::vector<std::string> t = tokens_of(text);
    std::string fallback = "shared";
    std::string own;  // the block layout the qualifiers since the last declaration choose
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == ";" || t[i] == "{" || t[i] == "}") {
            own.clear();
        } else if (t[i] == "layout" && is(t, i + 1, "(")) {
            for (i += 2; i < t.size() && t[i] != ")"; ++i)
                if (t[i] == "std140" || t[i] == "shared" || t[i] == "packed")
                    own = t[i];
        } else if (t[i] == "uniform" && is(t, i + 1, ";")) {
            fallback = own.empty() ? fallback : own;
        } else if (t[i] == "uniform" && i + 2 < t.size() && word_end(t[i + 1], 0) > 0 && t[i + 2] == "{") {
            layouts[t[i + 1]].push_back(own.empty() ? fallback : own);
        }
    }
}

int declared_array_size(const std::string& text, const std::string& name)
{
    const std::vector<std::string> t = tokens_of(text);
    std::string size;
    bool in_uniform = false;  // within a uniform declaration
    for (size_t i = 0; i + 3 < t.size() && size.empty(); ++i) {
        in_uniform = t[i] == "uniform" || (in_uniform && t[i] != ";" && t[i] != "{");
        if (in_uniform && t[i] == name && t[i + 1] == "[" && t[i + 3] == "]")
            size = t[i + 2];
    }
    if (size.empty())
        return 0;
    if (std::isdigit(static_cast<unsigned char>(size[0])))
        return std::atoi(size.c_str());
    for (size_t i = 0; i + 5 < t.size(); ++i)
        if (t[i] == "const" && t[i + 1] == "int" && t[i + 2] == size && t[i + 3] == "=" && t[i + 5] == ";")
            return std::atoi(t[i + 4].c_str());
    return 0;
}

int declaration_line(const std::string& text, const std::string& qualifier, const std::string& name)
{
    std::vector<int> lines;
    const std::vector<std::string> t = tokens_of(text, &lines);
    bool in_declaration = false;  // from the qualifier to the ";" or "{" that ends the declaration
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == ";" || t[i] == "{" || t[i] == "}")
            in_declaration = false;
        else if (t[i] == qualifier)
            in_declaration = true;
        else if (in_declaration && t[i] == name)
            return lines[i];
    }
    return 0;
}
