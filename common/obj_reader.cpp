#include "obj_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <fast_float/fast_float.h>

#include "obj_messages.h"

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>  // _BitScanForward64
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

// The reader takes the file in large blocks and scans them in memory, reproducing
// what the C library's formatted input would read, character for character: the
// same records, the same numbers bit for bit, the same refusals.
//
// Choices of this reader:
// - A face index of 0, a negative index or one beyond the records of its kind refuses
//   the file like a malformed face: one line names the file and the face, the result
//   is false and nothing is appended.
// - A keyword longer than 127 characters is read as its first 127 characters; the
//   rest of it is the next word.
// - The components of a record that its scan did not read are 0.
// - A read error (a directory given as the model, a failing disk) refuses the file
//   with its own line instead of passing for the end of the file.

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr size_t kFirstBlock = size_t(1) << 16;  // bytes of the first read; each read doubles
constexpr size_t kBlock = size_t(1) << 22;       // bytes read from the file at a time, at most
constexpr size_t kPadding = 8;              // readable bytes past the end of what was read
constexpr size_t kAhead = 4096;             // bytes kept ahead of the reading where the file has them
constexpr int kEnd = -1;                    // no more characters

// The part of the file in memory. Bytes from `token` on are kept when more is read,
// so a number being scanned stays in one piece.
struct ObjText {
    std::FILE* file;
    std::unique_ptr<char[]> buffer;
    size_t capacity;
    size_t pos, end, token;  // offsets into buffer
    bool at_end;             // the file has no more to give
};

bool read_more(ObjText& t)
{
    if (t.at_end)
        return false;
    const size_t kept = t.end - t.token;
    if (t.token > 0) {
        std::memmove(t.buffer.get(), t.buffer.get() + t.token, kept);
        t.pos -= t.token;
        t.end = kept;
        t.token = 0;
    }
    const size_t block = std::min(kBlock, std::max(kFirstBlock, 2 * t.capacity));
    if (t.capacity < kept + block + kPadding) {
        std::unique_ptr<char[]> larger(new char[kept + block + kPadding]);
        if (kept > 0)
            std::memcpy(larger.get(), t.buffer.get(), kept);
        t.buffer = std::move(larger);
        t.capacity = kept + block + kPadding;
    }
    const size_t got = std::fread(t.buffer.get() + kept, 1, t.capacity - kPadding - kept, t.file);
    std::memset(t.buffer.get() + kept + got, 0, kPadding);
    if (got == 0) {
        t.at_end = true;  // end of file or a read error, as for the scan functions
        return false;
    }
    t.end = kept + got;
    return true;
}

// The next character without taking it, or kEnd.
inline int peek(ObjText& t)
{
    if (t.pos == t.end && !read_more(t))
        return kEnd;
    return static_cast<unsigned char>(t.buffer[t.pos]);
}

// Takes the next character of the number that starts at `token`.
inline int take(ObjText& t)
{
    if (t.pos == t.end && !read_more(t))
        return kEnd;
    return static_cast<unsigned char>(t.buffer[t.pos++]);
}

inline void put_back(ObjText& t, int c)
{
    if (c != kEnd)
        --t.pos;
}

// White space as the "C" locale's isspace sees it.
inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_hex_digit(int c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
inline int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// What a whitespace directive of a format does. False at the end of the file.
bool skip_space(ObjText& t)
{
    for (;;) {
        while (t.pos < t.end && is_space(static_cast<unsigned char>(t.buffer[t.pos])))
            ++t.pos;
        if (t.pos < t.end)
            return true;
        t.token = t.pos;
        if (!read_more(t))
            return false;
    }
}

// The records a word can start.
enum Keyword { Other, Position, TexCoord, Normal, Face };

// The word's record kind; `length` stops at the word's first NUL byte, if any, as a
// C string comparison would.
inline Keyword keyword_of(const char* word, size_t length)
{
    if (length == 1)
        return word[0] == 'v' ? Position : word[0] == 'f' ? Face : Other;
    if (length == 2 && word[0] == 'v')
        return word[1] == 't' ? TexCoord : word[1] == 'n' ? Normal : Other;
    return Other;
}

// "%127s", with the word classified: false at the end of the file.
bool read_keyword(ObjText& t, Keyword& keyword)
{
    if (!skip_space(t))
        return false;
    t.token = t.pos;
    int c;
    while (t.pos - t.token < 127 && (c = peek(t)) != kEnd && !is_space(c))
        ++t.pos;
    const char* word = t.buffer.get() + t.token;
    keyword = keyword_of(word, strnlen(word, t.pos - t.token));
    t.token = t.pos;
    return true;
}

// fgets into a 1000-character buffer: at most 999 characters, up to and including '\n'.
void skip_line(ObjText& t)
{
    size_t left = 999;
    while (left > 0 && peek(t) != kEnd) {
        const size_t span = std::min(left, t.end - t.pos);
        const char* from = t.buffer.get() + t.pos;
        const void* newline = std::memchr(from, '\n', span);
        if (newline) {
            t.pos += static_cast<const char*>(newline) - from + 1;
            return;
        }
        t.pos += span;
        left -= span;
    }
}

// Scan results, as the scan functions count them.
constexpr int kConverted = 1, kMismatch = 0, kInputEnd = -1;

// A decimal of at most 7 digits, `fraction_digits` of them after the point: the digits
// and the power of ten are exact floats, so the one rounded division is strtof's value.
inline float exact_decimal(uint32_t digits, int fraction_digits, bool negative)
{
    static const float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    const float magnitude = static_cast<float>(digits) / kPowers[fraction_digits];
    return negative ? -magnitude : magnitude;
}

// [sign] digits [. digits] of at most 7 digits in all, exactly; false for anything else.
bool short_decimal(const char* s, const char* end, float& value)
{
    bool negative = false;
    if (s < end && (*s == '-' || *s == '+'))
        negative = *s++ == '-';
    uint32_t digits = 0;
    int count = 0, fraction_digits = 0;
    for (; s < end && is_digit(*s); ++s, ++count)
        digits = digits * 10 + static_cast<uint32_t>(*s - '0');
    if (s < end && *s == '.')
        for (++s; s < end && is_digit(*s); ++s, ++count, ++fraction_digits)
            digits = digits * 10 + static_cast<uint32_t>(*s - '0');
    if (s != end || count == 0 || count > 7)
        return false;
    value = exact_decimal(digits, fraction_digits, negative);
    return true;
}

// The value strtof gives for the text, false when strtof would take none of it.
bool to_float(const char* s, const char* end, float& value)
{
    if (short_decimal(s, end, value))
        return true;
    // fast_float takes no '+', which changes nothing of the value.
    const char* from = s < end && *s == '+' ? s + 1 : s;
    const char* digits = from < end && *from == '-' ? from + 1 : from;
    const bool plain = digits < end && (is_digit(*digits) || *digits == '.') &&
                       !(end - digits > 1 && lower(digits[1]) == 'x');
    if (plain) {
        const auto result = fast_float::from_chars(from, end, value);
        if (result.ec == std::errc())
            return true;
    }
    // Hexadecimal, infinities, not-a-number, overflow and underflow: the C library's own
    // conversion, on a terminated copy.
    const std::string text(s, end);
    char* stop = nullptr;
    value = std::strtof(text.c_str(), &stop);
    return stop != text.c_str();
}

// "%f" after its white space: the glibc reading of a floating-point input item.
int scan_float(ObjText& t, float& value)
{
    if (!skip_space(t))
        return kInputEnd;
    t.token = t.pos;
    int c = take(t);
    bool got_sign = false;
    if (c == '-' || c == '+') {
        got_sign = true;
        if ((c = take(t)) == kEnd)
            return kMismatch;
    }
    bool hex = false;
    if (lower(c) == 'n') {
        if (lower(take(t)) != 'a' || lower(take(t)) != 'n')
            return kMismatch;
    } else if (lower(c) == 'i') {
        if (lower(take(t)) != 'n' || lower(take(t)) != 'f')
            return kMismatch;
        c = take(t);
        if (lower(c) == 'i') {
            for (const char* rest = "nity"; *rest; ++rest)
                if (lower(take(t)) != *rest)
                    return kMismatch;
        } else {
            put_back(t, c);
        }
    } else {
        int exp_char = 'e';
        bool got_digit = false, got_dot = false, got_e = false;
        if (c == '0') {
            c = take(t);
            if (lower(c) == 'x') {
                hex = true;
                exp_char = 'p';
                c = take(t);
            } else {
                got_digit = true;
            }
        }
        for (;;) {
            if (is_digit(c) || (!got_e && hex && is_hex_digit(c))) {
                got_digit = true;
            } else if (got_e && lower(t.buffer[t.pos - 2]) == exp_char && (c == '-' || c == '+')) {
            } else if (got_digit && !got_e && lower(c) == exp_char) {
                got_e = got_dot = true;
            } else if (c == '.' && !got_dot) {
                got_dot = true;
            } else {
                put_back(t, c);
                break;
            }
            if ((c = take(t)) == kEnd)
                break;
        }
        const size_t size = t.pos - t.token;
        if (size == static_cast<size_t>(got_sign) || (hex && size == 2u + got_sign))
            return kMismatch;
    }
    const char* text = t.buffer.get() + t.token;
    return to_float(text, t.buffer.get() + t.pos, value) ? kConverted : kMismatch;
}

// "%d" after its white space: the digits as strtol reads them, stored in an int.
int scan_int(ObjText& t, int& value)
{
    if (!skip_space(t))
        return kInputEnd;
    t.token = t.pos;
    int c = take(t);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = take(t);
    }
    uint64_t magnitude = 0;
    bool saturated = false;
    int digits = 0;
    for (; is_digit(c); c = take(t), ++digits) {
        const uint64_t d = static_cast<uint64_t>(c - '0');
        if (magnitude > (UINT64_MAX - d) / 10)
            saturated = true;
        else
            magnitude = magnitude * 10 + d;
    }
    put_back(t, c);
    if (digits == 0)
        return kMismatch;
    // strtol saturates at the long range; the store into an int keeps the low 32 bits.
    const uint64_t long_max = static_cast<uint64_t>(INT64_MAX);
    int64_t as_long;
    if (!negative)
        as_long = saturated || magnitude > long_max ? INT64_MAX : static_cast<int64_t>(magnitude);
    else if (saturated || magnitude > long_max + 1)
        as_long = INT64_MIN;
    else
        as_long = static_cast<int64_t>(0 - magnitude);
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(as_long)));
    return kConverted;
}

// A literal character of a format: taken when it is there.
int match(ObjText& t, char expected)
{
    const int c = peek(t);
    if (c == kEnd)
        return kInputEnd;
    if (c != expected)
        return kMismatch;
    ++t.pos;
    return kConverted;
}

// "%f %f ... \n" with `count` numbers into `values`; what is not read stays 0.
void scan_record(ObjText& t, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (scan_float(t, values[i]) != kConverted)
            return;
    skip_space(t);
}

// "%d/%d/%d %d/%d/%d %d/%d/%d\n": true when all nine indices were read.
bool scan_face(ObjText& t, int (&index)[9])
{
    for (int i = 0; i < 9; ++i) {
        if (i % 3 != 0 && match(t, '/') != kConverted)
            return false;
        if (scan_int(t, index[i]) != kConverted)
            return false;
    }
    skip_space(t);
    return true;
}

// A face whose corners name records not read yet, resolved once the file has been read.
struct PendingFace {
    size_t face;         // 1-based, in file order
    size_t first_corner;
    int index[9];
};

bool in_range(int index, size_t count) { return index >= 1 && static_cast<size_t>(index) <= count; }

bool resolvable(const int (&index)[9], size_t positions, size_t uvs, size_t normals)
{
    for (int c = 0; c < 9; c += 3)
        if (!in_range(index[c], positions) || !in_range(index[c + 1], uvs) || !in_range(index[c + 2], normals))
            return false;
    return true;
}

// The records and the corners of one reading, kept apart from the caller's arrays
// until the whole file is accepted.
struct ObjModel {
    std::vector<vec3> positions;
    std::vector<vec2> uvs;
    std::vector<vec3> normals;
    std::vector<vec4> corner_positions;
    std::vector<vec2> corner_uvs;
    std::vector<vec3> corner_normals;
    std::vector<PendingFace> pending;
    size_t faces = 0;
};

void put_corners(ObjModel& m, const int (&index)[9], size_t first_corner)
{
    for (size_t c = 0; c < 3; ++c) {
        m.corner_positions[first_corner + c] = vec4(m.positions[static_cast<size_t>(index[3 * c] - 1)], 1.0f);
        m.corner_uvs[first_corner + c] = m.uvs[static_cast<size_t>(index[3 * c + 1] - 1)];
        m.corner_normals[first_corner + c] = m.normals[static_cast<size_t>(index[3 * c + 2] - 1)];
    }
}

void add_face(ObjModel& m, const int (&index)[9])
{
    ++m.faces;
    if (resolvable(index, m.positions.size(), m.uvs.size(), m.normals.size())) {
        for (size_t c = 0; c < 9; c += 3) {
            const vec3& p = m.positions[static_cast<size_t>(index[c] - 1)];
            m.corner_positions.emplace_back(p.x, p.y, p.z, 1.0f);
            m.corner_uvs.push_back(m.uvs[static_cast<size_t>(index[c + 1] - 1)]);
            m.corner_normals.push_back(m.normals[static_cast<size_t>(index[c + 2] - 1)]);
        }
        return;
    }
    PendingFace p = {m.faces, m.corner_positions.size(), {}};
    std::copy(index, index + 9, p.index);
    m.pending.push_back(p);
    m.corner_positions.resize(p.first_corner + 3);
    m.corner_uvs.resize(p.first_corner + 3);
    m.corner_normals.resize(p.first_corner + 3);
}

// Large arrays fill faster in huge pages: far fewer page faults. Linux only; elsewhere
// the arrays are left to the system.
template <typename T>
void prefer_huge_pages(std::vector<T>& v)
{
#ifdef __linux__
    const uintptr_t huge = uintptr_t(1) << 21;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(v.data()) + huge - 1) & ~(huge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(v.data() + v.capacity())) & ~(huge - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)v;
#endif
}

// Room for every face the file can hold: a face takes at least 19 characters.
void reserve_corners(ObjModel& m, std::FILE* file)
{
    long size = -1;
    const long here = std::ftell(file);
    if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
        std::fseek(file, here, SEEK_SET);
    }
    if (size <= 0)
        return;
    const size_t most = size_t(1) << 26;  // corners reserved at most; beyond, the arrays grow
    const size_t corners = std::min(most, 3 * (static_cast<size_t>(size) / 19 + 1));
    m.corner_positions.reserve(corners);
    m.corner_uvs.reserve(corners);
    m.corner_normals.reserve(corners);
    prefer_huge_pages(m.corner_positions);
    prefer_huge_pages(m.corner_uvs);
    prefer_huge_pages(m.corner_normals);
}

template <typename T>
void hand_over(std::vector<T>& from, std::vector<T>& to)
{
    if (to.empty())
        to.swap(from);
    else
        to.insert(to.end(), from.begin(), from.end());
}

// What reading one record did.
enum Step { Read, Refused, Finished, Unsure };

// One record, exactly as the scan functions read it.
Step read_record(ObjText& t, ObjModel& m)
{
    Keyword keyword;
    if (!read_keyword(t, keyword))
        return Finished;
    if (keyword == Position) {
        vec3 p(0.0f);
        scan_record(t, &p.x, 3);
        m.positions.push_back(p);
    } else if (keyword == TexCoord) {
        vec2 uv(0.0f);
        scan_record(t, &uv.x, 2);
        uv.y = -uv.y;
        m.uvs.push_back(uv);
    } else if (keyword == Normal) {
        vec3 n(0.0f);
        scan_record(t, &n.x, 3);
        m.normals.push_back(n);
    } else if (keyword == Face) {
        int index[9] = {};
        if (!scan_face(t, index))
            return Refused;
        add_face(m, index);
    } else {
        skip_line(t);
    }
    return Read;
}

// The quick reading of the records that exported models are made of, in memory, with
// no refill of the buffer. Where its reading could differ from the scan functions'
// it takes nothing and answers Unsure; the trailing white space of a record is left
// to the next word's scan, which skips it all the same.
struct Cursor {
    const char* p;
    const char* end;
    bool at_end;  // `end` is the end of the file
};

// At the end of what is in memory, a token can only be known to end there at the end of the file.
inline bool ends_token(const Cursor& c, const char* p)
{
    return p < c.end ? is_space(static_cast<unsigned char>(*p)) : c.at_end;
}

inline bool skip_blank(Cursor& c)
{
    if (c.end - c.p > 1 && *c.p == ' ' && !is_space(static_cast<unsigned char>(c.p[1]))) {
        ++c.p;  // the usual single space
        return true;
    }
    while (c.p < c.end && is_space(static_cast<unsigned char>(*c.p)))
        ++c.p;
    return c.p < c.end;
}

// Eight bytes from p, the first in the lowest byte. The buffer has room past its end,
// so this may read beyond what the file gave; callers count no digit there.
inline uint64_t load8(const char* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// How many of the eight bytes, from the first, are digits.
inline int digit_run(uint64_t bytes)
{
    const uint64_t t = bytes ^ 0x3030303030303030u;  // digits become 0 to 9
    const uint64_t not_digit = ((t + 0x7676767676767676u) | t) & 0x8080808080808080u;
    if (not_digit == 0)
        return 8;
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long bit;
    _BitScanForward64(&bit, not_digit);
    return static_cast<int>(bit) >> 3;
#else
    return __builtin_ctzll(not_digit) >> 3;
#endif
}

// The value of the first `count` (1 to 8) digits of the eight bytes.
inline uint32_t digits_value(uint64_t bytes, int count)
{
    uint64_t v = (bytes ^ 0x3030303030303030u) << (8 * (8 - count));  // leading zeros first
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >> 32;
    return static_cast<uint32_t>(v);
}

// A run of up to seven digits at c.p, within what is in memory.
inline int short_digits(const Cursor& c, const char* p, uint32_t& value)
{
    const uint64_t bytes = load8(p);
    const int count = std::min<int>(digit_run(bytes), static_cast<int>(std::min<ptrdiff_t>(8, c.end - p)));
    value = count > 0 ? digits_value(bytes, count) : 0;
    return count;
}

// [sign] digits [. digits], ended by white space: the whole "%f" input item.
bool quick_float(Cursor& c, float& value)
{
    if (!skip_blank(c))
        return false;
    const char* start = c.p;
    const char* p = start;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    uint32_t whole = 0, fraction = 0;
    const int whole_digits = short_digits(c, p, whole);
    p += whole_digits;
    int fraction_digits = 0;
    if (whole_digits < 8 && p < c.end && *p == '.') {
        fraction_digits = short_digits(c, ++p, fraction);
        p += fraction_digits;
    }
    const int count = whole_digits + fraction_digits;
    if (count == 0 || whole_digits == 8 || fraction_digits == 8 || !ends_token(c, p))
        return false;
    if (count <= 7) {
        static const uint32_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
        value = exact_decimal(whole * kScales[fraction_digits] + fraction, fraction_digits, negative);
    } else if (fast_float::from_chars(*start == '+' ? start + 1 : start, p, value).ec != std::errc()) {
        return false;
    }
    c.p = p;
    return true;
}

// One to seven digits, ended by a character that is not one: the whole "%d" input item.
bool quick_int(Cursor& c, int& value)
{
    uint32_t n = 0;
    const int count = short_digits(c, c.p, n);
    if (count == 0 || count == 8 || (c.p + count == c.end && !c.at_end))
        return false;
    value = static_cast<int>(n);
    c.p += count;
    return true;
}

bool quick_floats(Cursor& c, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!quick_float(c, values[i]))
            return false;
    return true;
}

bool quick_face(Cursor& c, int (&index)[9])
{
    for (int i = 0; i < 9; ++i) {
        if (i % 3 == 0) {
            if (!skip_blank(c))
                return false;
        } else {
            if (c.p >= c.end || *c.p != '/')
                return false;
            ++c.p;
        }
        if (!quick_int(c, index[i]))
            return false;
    }
    return true;
}

// The rest of a line of an unrecognised word, as fgets with 1000 characters takes it.
bool quick_skip_line(Cursor& c)
{
    const size_t span = std::min<size_t>(999, static_cast<size_t>(c.end - c.p));
    const void* newline = std::memchr(c.p, '\n', span);
    if (newline) {
        c.p = static_cast<const char*>(newline) + 1;
        return true;
    }
    if (span < 999 && !c.at_end)
        return false;
    c.p += span;
    return true;
}

// One record, or Unsure with nothing taken.
Step read_one_quickly(Cursor& c, ObjModel& m)
{
    if (!skip_blank(c))
        return Unsure;
    const char* word = c.p;
    while (c.p < c.end && c.p - word < 127 && *c.p != '\0' && !is_space(static_cast<unsigned char>(*c.p)))
        ++c.p;
    if (c.p - word == 127 || !ends_token(c, c.p))
        return Unsure;
    const Keyword keyword = keyword_of(word, static_cast<size_t>(c.p - word));  // no NUL reaches here
    if (keyword == Position || keyword == Normal) {
        vec3 v(0.0f);
        if (!quick_floats(c, &v.x, 3))
            return Unsure;
        (keyword == Position ? m.positions : m.normals).push_back(v);
    } else if (keyword == TexCoord) {
        vec2 uv(0.0f);
        if (!quick_floats(c, &uv.x, 2))
            return Unsure;
        uv.y = -uv.y;
        m.uvs.push_back(uv);
    } else if (keyword == Face) {
        int index[9];
        if (!quick_face(c, index))
            return Unsure;
        add_face(m, index);
    } else if (!quick_skip_line(c)) {
        return Unsure;
    }
    return Read;
}

// Records, while they can be read quickly and the file's next stretch is in memory.
void read_records_quickly(ObjText& t, ObjModel& m)
{
    Cursor c = {t.buffer.get() + t.pos, t.buffer.get() + t.end, t.at_end};
    const char* stop = c.at_end ? c.end : c.end - std::min<size_t>(kAhead, t.end - t.pos);
    while (c.p < stop) {
        const char* before = c.p;
        if (read_one_quickly(c, m) != Read) {
            c.p = before;
            break;
        }
    }
    t.pos = static_cast<size_t>(c.p - t.buffer.get());
}

}  // namespace

bool loadOBJ(const char* path, std::vector<vec4>& out_vertices, std::vector<vec2>& out_uvs,
             std::vector<vec3>& out_normals)
{
    // Binary mode: line ends reach the scanner as they are, and CR is white space to it.
    return read_obj_file(path, "rb", readOBJ, out_vertices, out_uvs, out_normals);
}

bool readOBJ(std::FILE* file, const char* name, std::vector<vec4>& out_vertices, std::vector<vec2>& out_uvs,
             std::vector<vec3>& out_normals)
{
    ObjModel m;
    ObjText t = {file, nullptr, 0, 0, 0, 0, false};
    // Sized once the file has given something: what cannot be read (a directory) can
    // report any size.
    if (read_more(t))
        reserve_corners(m, file);
    for (;;) {
        // Keep a stretch of the file ahead in memory for the quick reading.
        if (!t.at_end && t.end - t.pos < kAhead) {
            t.token = t.pos;
            read_more(t);
        }
        read_records_quickly(t, m);
        const Step step = read_record(t, m);
        if (step == Finished)
            break;
        if (step == Refused) {
            print_obj_cannot_parse();
            return false;
        }
    }

    // The scan functions take a read error for the end of the file; a model cut short
    // that way is refused rather than reported as loaded.
    if (std::ferror(file)) {
        print_obj_read_error(name);
        return false;
    }
    for (const PendingFace& p : m.pending) {
        if (!resolvable(p.index, m.positions.size(), m.uvs.size(), m.normals.size())) {
            print_obj_index_out_of_range(p.face, name, p.index);
            return false;
        }
        put_corners(m, p.index, p.first_corner);
    }

    hand_over(m.corner_positions, out_vertices);
    hand_over(m.corner_uvs, out_uvs);
    hand_over(m.corner_normals, out_normals);
    print_obj_loaded(out_vertices.size());
    return true;
}
