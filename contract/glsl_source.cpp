// Sections: comments and continued lines; macros; #if expressions; the directives;
// declarations in the preprocessed text.
//
// Choices:
// - The preprocessor pass is as small as declarations need: an unknown identifier in
//   an #if expression is 0 and an expression it cannot read is false, as the GLSL
//   compiler would have refused it anyway (the pair is graded only once it links).
#include "glsl_source.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace {

// ---- Comments and continued lines ----

// The line breaks a continuation removes come back after the joined line, so that
// every later line keeps its number.
std::string without_continuations(const std::string& text)
{
    std::string out;
    size_t joined = 0;  // line breaks removed since the last one kept
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            ++joined;
            continue;
        }
        if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
            i += 2;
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
    std::set<std::string> expanding;  // the macros being replaced, never again within themselves
    size_t budget = size_t(1) << 22;  // bytes of replacement text left for the whole source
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

// A recursive-descent reading of the integer expressions #if takes, after
// defined(...) and the macros are replaced; identifiers left are 0.
struct Expression {
    std::string text;
    size_t at = 0;
    bool failed = false;
    size_t depth = 0;  // of parentheses and unary operators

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
        // "<" is not "<=" and "&" is not "&&"
        if (n == 1 && at + 1 < text.size() && (text[at + 1] == '=' || text[at + 1] == op[0]) && op[0] != '(' &&
            op[0] != ')')
            return false;
        at += n;
        return true;
    }
    long primary()
    {
        if (++depth > kMaxNesting)
            failed = true;
        const long value = failed ? 0 : operand();
        --depth;
        return value;
    }
    long operand()
    {
        skip_spaces();
        if (take("(")) {
            const long value = logical_or();
            if (!take(")"))
                failed = true;
            return value;
        }
        if (take("!"))
            return !primary();
        if (take("-"))
            return -primary();
        if (take("+"))
            return primary();
        if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            char* end = nullptr;
            const long value = std::strtol(text.c_str() + at, &end, 0);
            at = static_cast<size_t>(end - text.c_str());
            while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])))  // a u suffix
                ++at;
            return value;
        }
        if (at < text.size() && starts_identifier(text[at])) {
            while (at < text.size() && continues_identifier(text[at]))
                ++at;
            return 0;
        }
        failed = true;
        return 0;
    }
    long product()
    {
        long value = primary();
        for (;;) {
            if (take("*")) {
                value *= primary();
            } else if (take("/") || take("%")) {
                const bool divide = text[at - 1] == '/';
                const long by = primary();
                if (by == 0)
                    failed = true;
                else
                    value = divide ? value / by : value % by;
            } else {
                return value;
            }
        }
    }
    long sum()
    {
        long value = product();
        for (;;) {
            if (take("+"))
                value += product();
            else if (take("-"))
                value -= product();
            else
                return value;
        }
    }
    long comparison()
    {
        long value = sum();
        for (;;) {
            if (take("<="))
                value = value <= sum();
            else if (take(">="))
                value = value >= sum();
            else if (take("<"))
                value = value < sum();
            else if (take(">"))
                value = value > sum();
            else if (take("=="))
                value = value == sum();
            else if (take("!="))
                value = value != sum();
            else
                return value;
        }
    }
    long logical_and()
    {
        long value = comparison();
        while (take("&&"))
            value = comparison() && value;
        return value;
    }
    long logical_or()
    {
        long value = logical_and();
        while (take("||"))
            value = logical_and() || value;
        return value;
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

bool holds(const std::string& condition, const Macros& macros, Expansion& expansion)
{
    Expression e{expand(with_defined_replaced(condition, macros), macros, expansion)};
    const long value = e.logical_or();
    e.skip_spaces();
    return !e.failed && e.at == e.text.size() && value != 0;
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

    bool active() const { return branches.empty() || branches.back().active; }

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
            open(active() && holds(rest, macros, expansion));
        else if (name == "ifdef")
            open(macros.count(word) != 0);
        else if (name == "ifndef")
            open(macros.count(word) == 0);
        else if (name == "elif")
            alternative(!branches.empty() && branches.back().outer_active && holds(rest, macros, expansion), false);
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
    }
    // Every line of the source gives one line of the text, empty for a directive or a
    // branch not taken, so that a declaration keeps its line number.
    void line(const std::string& text)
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

}  // namespace

std::string preprocess_glsl(const std::string& source)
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
    return p.out;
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
