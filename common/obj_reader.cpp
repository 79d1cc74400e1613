// The OBJ reader: the file's text in memory, scanned exactly as the C library's scan
// functions would read it, character for character: the same records, the same
// numbers bit for bit, the same refusals.
//
// Index of this file
// [SECTION] Choices of this reader
// [SECTION] Inlining, and the tests' seam (obj_reader_internal.h)
// [SECTION] Text in memory (the file read a window at a time into one buffer)
// [SECTION] Characters and keywords
// [SECTION] Exact decimals
// [SECTION] The exact scans (fscanf's "%127s", "%f", "%d", fgets)
// [SECTION] The quick scans (SWAR digit arithmetic, the exporters' fixed shapes, round-trip forms)
// [SECTION] Assembling the model (records, faces, deferred faces, hand-over)
// [SECTION] Reading a file
// [SECTION] Reading a large file in ranges, on several threads
// [SECTION] Entry points

#include "obj_reader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <fast_float/fast_float.h>

#include "address_sanitizer.h"
#include "obj_messages.h"
#include "obj_reader_internal.h"
#include "worker_threads.h"

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>  // _BitScanForward64
#endif
#if defined(__unix__) || defined(__APPLE__)
#define SPOTSCENE_POSIX_FILES 1
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>  // ReadFile at an offset
#endif

//-----------------------------------------------------------------------------
// [SECTION] Choices of this reader
//-----------------------------------------------------------------------------
// - A face index of 0, a negative index or one beyond the records of its kind refuses
//   the file like a malformed face: one line names the file and the face, the result
//   is false and nothing is appended.
// - A keyword longer than 127 characters is read as its first 127 characters, an
//   unrecognised word: the rest of it is skipped with the rest of its line.
// - The components of a record that its scan did not read are 0.
// - A read error (a directory given as the model, a failing disk) refuses the file
//   with its own line instead of passing for the end of the file.
// - Memory running out while a model is read refuses that model with its own line.
// - A regular file is read into a buffer a window at a time, not mapped; a file whose
//   size or time of change differs at the end of the reading from the start (rewritten
//   or cut short while it was read) is refused with the read-error line.
// - The corner arrays are sized from samples of a regular file of a megabyte or more
//   and, when that falls short, grown by what the rest of the file needs at the bytes
//   per corner read so far, checked at each window: never doubled.
// - A regular file of 4 MiB or more (sizes.parallel_from) is read in ranges on up to
//   kMostThreads threads, as many as the machine has (SPOTSCENE_READ_THREADS=N asks
//   for N, and 1 for the one-thread reading); the section on ranges says how.

//-----------------------------------------------------------------------------
// [SECTION] Inlining, and the tests' seam
//-----------------------------------------------------------------------------
// The quick scans and the corner writing inlined into the reading loop, whatever the
// compiler's size limits.
#if defined(_MSC_VER) && !defined(__clang__)
#define SPOTSCENE_INLINE __forceinline
#elif defined(__GNUC__) || defined(__clang__)
#define SPOTSCENE_INLINE inline __attribute__((always_inline))
#else
#define SPOTSCENE_INLINE inline
#endif
// A function that is never inlined, not even into a flattened one.
#if defined(_MSC_VER) && !defined(__clang__)
#define SPOTSCENE_NOINLINE __declspec(noinline)
#elif defined(__GNUC__) || defined(__clang__)
#define SPOTSCENE_NOINLINE __attribute__((noinline))
#else
#define SPOTSCENE_NOINLINE
#endif
// Everything a function calls inlined into it (the arrays' appends included).
#if (defined(__GNUC__) || defined(__clang__)) && !(defined(_MSC_VER) && !defined(__clang__))
#define SPOTSCENE_FLATTEN __attribute__((flatten, noinline))
#else
#define SPOTSCENE_FLATTEN
#endif

namespace obj_reader_internal {
Sizes sizes;
StreamCounters stream_counters;
RangeTimes range_times;
void (*after_read)(uint64_t reads) = nullptr;
}  // namespace obj_reader_internal

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using obj_reader_internal::sizes;
using obj_reader_internal::StreamCounters;

// The counters that this thread's work is added to: the process's own, or during a
// parallel reading a worker's own, added to the process's when the workers are done.
thread_local StreamCounters* counters = &obj_reader_internal::stream_counters;
// Reads of the file so far in this reading, on every thread, for after_read.
std::atomic<uint64_t> reads_so_far{0};

//-----------------------------------------------------------------------------
// [SECTION] Text in memory
//-----------------------------------------------------------------------------
// The part of the file in memory is data[0, end), with kPadding readable bytes past
// `end`, which the quick scans' eight-byte loads may touch. From `token` on, bytes are
// kept when more is read, so that the word being scanned stays in one piece. The file
// is read into this buffer, a window at a time, rather than mapped: a mapped file that
// shrinks while it is read faults on its missing pages, and the reading into a buffer
// that stays in the cache is about as fast. A range of a large file is read by its
// offset in the file (read_at), so that several threads read one open file at once;
// a record that begins at `stop_at` or after it is the next range's, and is not read.

constexpr size_t kPadding = 8;
constexpr int kEnd = -1;  // no more characters
// The largest regular read of a range: each thread holds its own buffer, twice that.
constexpr size_t kLargestRangeRead = size_t(1) << 17;

struct ObjText {
    std::FILE* file = nullptr;
    const char* data = nullptr;
    size_t pos = 0, end = 0, token = 0;
    uint64_t offset = 0;  // bytes of the file before data[0]
    bool at_end = false;  // nothing lies beyond `end`
    std::unique_ptr<char[]> buffer;
    size_t capacity = 0;
    bool by_position = false;       // read with read_at, at offset + end, not with fread
    bool failed = false;            // a read by position failed
    uint64_t stop_at = UINT64_MAX;  // in bytes of the file
};

// The text of a file open at `file`, to be read by position from byte `from` on.
void read_from(ObjText& t, std::FILE* file, uint64_t from, uint64_t stop_at)
{
    t.file = file;
    t.by_position = true;
    t.stop_at = stop_at;
    t.offset = from;
    t.data = t.buffer.get();
    t.pos = t.end = t.token = 0;
    t.at_end = false;
}

// Moves the reading on to byte `at` of the file (not before where it stands), keeping
// what is in memory from there on.
void move_to(ObjText& t, uint64_t at, uint64_t stop_at)
{
    if (at < t.offset || at > t.offset + t.end) {
        read_from(t, t.file, at, stop_at);
        return;
    }
    t.pos = t.token = static_cast<size_t>(at - t.offset);
    t.stop_at = stop_at;
}

// Brings the pages of [from, to) into memory for writing in one call (Linux 5.14 and
// later) rather than one page fault per page; elsewhere, or when refused, pages come as
// they are touched.
void bring_in(const void* from, const void* to)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(from) / page * page;
    const uintptr_t stop = reinterpret_cast<uintptr_t>(to) / page * page;
    if (stop > start) {
        ++counters->advice;
        madvise(reinterpret_cast<void*>(start), stop - start, MADV_POPULATE_WRITE);
    }
#else
    (void)from, (void)to;
#endif
}

#if defined(__linux__)
constexpr bool kGivesBack = true;  // whether give_back gives pages back
#else
constexpr bool kGivesBack = false;
#endif

// Gives the system back the whole pages of [from, to), which the reading will not read
// again before it frees them, so that copying an array into larger room does not hold
// both copies in memory at once.
void give_back(const void* from, const void* to)
{
#if defined(__linux__)
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page;
    const uintptr_t stop = reinterpret_cast<uintptr_t>(to) / page * page;
    if (stop > start) {
        ++counters->advice;
        madvise(reinterpret_cast<void*>(start), stop - start, MADV_DONTNEED);
    }
#else
    (void)from, (void)to;
#endif
}

// Bytes the quick reading wants in memory ahead of it.
size_t ahead() { return std::max(sizes.ahead, 4 * kPadding); }

// What the system says of an open file: its size, and when it was last changed.
struct FileState {
    bool regular = false;
    uint64_t size = 0;
    int64_t changed_s = 0, changed_ns = 0;
    bool operator==(const FileState& o) const
    {
        return regular == o.regular && size == o.size && changed_s == o.changed_s && changed_ns == o.changed_ns;
    }
};

FileState state_of(std::FILE* file)
{
    FileState s;
#if defined(_WIN32)
    struct _stati64 st;
    const int fd = _fileno(file);
    if (fd < 0 || _fstati64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG || st.st_size < 0)
        return s;
    s.changed_s = static_cast<int64_t>(st.st_mtime);
#elif defined(SPOTSCENE_POSIX_FILES)
    struct stat st;
    const int fd = fileno(file);
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return s;
#if defined(__linux__)
    s.changed_s = static_cast<int64_t>(st.st_mtim.tv_sec);
    s.changed_ns = static_cast<int64_t>(st.st_mtim.tv_nsec);
#elif defined(__APPLE__)
    s.changed_s = static_cast<int64_t>(st.st_mtimespec.tv_sec);
    s.changed_ns = static_cast<int64_t>(st.st_mtimespec.tv_nsec);
#else
    s.changed_s = static_cast<int64_t>(st.st_mtime);
#endif
#endif
#if defined(_WIN32) || defined(SPOTSCENE_POSIX_FILES)
    s.regular = true;
    s.size = static_cast<uint64_t>(st.st_size);
#else
    (void)file;  // nothing known: read as a stream, unchecked
#endif
    return s;
}

// One read of up to `size` bytes at byte `at` of the file: the bytes read, 0 at the
// file's end, -1 for a read error. The stream's own position is left alone on POSIX
// (pread) and moved on Windows (ReadFile at an offset moves the file pointer), so
// callers do not count on it.
int64_t read_once_at(std::FILE* file, char* to, size_t size, uint64_t at)
{
#if defined(_WIN32)
    // On a handle opened for synchronous reads, ReadFile reads at the offset given and
    // returns ERROR_HANDLE_EOF there past the file's end.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    OVERLAPPED where = {};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (ReadFile(handle, to, static_cast<DWORD>(std::min<size_t>(size, size_t(1) << 30)), &got, &where))
        return static_cast<int64_t>(got);
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
#elif defined(SPOTSCENE_POSIX_FILES)
    for (;;) {
        const ssize_t got = pread(fileno(file), to, size, static_cast<off_t>(at));
        if (got >= 0 || errno != EINTR)
            return static_cast<int64_t>(got);
    }
#else
    (void)file, (void)to, (void)size, (void)at;
    return -1;  // never asked: a file's size is not known here, so it is read as a stream
#endif
}

// Reads up to `room` bytes of the file at offset + end into the buffer there; fewer
// only at the file's end or a read error (then `failed` is set).
size_t read_at(ObjText& t, size_t room)
{
    size_t got = 0;
    while (got < room) {
        const int64_t n = read_once_at(t.file, t.buffer.get() + t.end + got, room - got, t.offset + t.end + got);
        if (n <= 0) {
            t.failed = t.failed || n < 0;
            break;
        }
        got += static_cast<size_t>(n);
    }
    return got;
}

// Reads more of a stream, keeping data[token, end). Each read takes at least as many
// bytes as are kept, and the buffer at least doubles when it grows, so a word of any
// length costs time linear in its length.
bool read_more(ObjText& t)
{
    if (t.at_end)
        return false;
    const size_t kept = t.end - t.token;
    const size_t largest = t.by_position ? std::min(sizes.largest_read, kLargestRangeRead) : sizes.largest_read;
    const size_t block = std::min(largest, std::max(sizes.first_read, t.capacity));
    const size_t needed = kept + std::max(kept, block) + kPadding;
    if (t.capacity < needed) {
        const size_t capacity = std::max(needed, 2 * t.capacity);
        std::unique_ptr<char[]> larger(new char[capacity]);
        if (kept > 0)
            std::memcpy(larger.get(), t.data + t.token, kept);
        t.buffer = std::move(larger);
        t.capacity = capacity;
        ++counters->growths;
        counters->bytes_moved += kept;
    } else if (t.token > 0 && kept > 0) {
        std::memmove(t.buffer.get(), t.buffer.get() + t.token, kept);
        counters->bytes_moved += kept;
    }
    t.data = t.buffer.get();
    t.offset += t.token;
    t.pos -= t.token;
    t.end = kept;
    t.token = 0;
    ++counters->reads;
    const size_t room = t.capacity - kPadding - kept;
    const size_t got = t.by_position ? read_at(t, room) : std::fread(t.buffer.get() + kept, 1, room, t.file);
    const uint64_t reads = ++reads_so_far;
    if (obj_reader_internal::after_read)
        obj_reader_internal::after_read(reads);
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
    return static_cast<unsigned char>(t.data[t.pos]);
}

// Takes the next character of the word that starts at `token`.
inline int take(ObjText& t)
{
    if (t.pos == t.end && !read_more(t))
        return kEnd;
    return static_cast<unsigned char>(t.data[t.pos++]);
}

inline void put_back(ObjText& t, int c)
{
    if (c != kEnd)
        --t.pos;
}

//-----------------------------------------------------------------------------
// [SECTION] Characters and keywords
//-----------------------------------------------------------------------------

constexpr size_t kKeywordWidth = 127;  // "%127s": the keyword buffer holds 127 characters and a NUL
constexpr size_t kLineChars = 999;     // fgets into 1000 characters takes at most 999

// White space as the "C" locale's isspace sees it.
inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_hex_digit(int c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
inline int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The records a word can start.
enum class Keyword { Other, Position, TexCoord, Normal, Face };

// The word's record kind; `length` stops at the word's first NUL byte, if any, as a
// C string comparison would.
inline Keyword keyword_of(const char* word, size_t length)
{
    if (length == 1)
        return word[0] == 'v' ? Keyword::Position : word[0] == 'f' ? Keyword::Face : Keyword::Other;
    if (length == 2 && word[0] == 'v')
        return word[1] == 't' ? Keyword::TexCoord : word[1] == 'n' ? Keyword::Normal : Keyword::Other;
    return Keyword::Other;
}

//-----------------------------------------------------------------------------
// [SECTION] Exact decimals
//-----------------------------------------------------------------------------

constexpr int kShortWhole = 7, kShortFraction = 7;  // digits a short decimal has at most, each side

// The nearest float to digits / 10^fraction_digits, negated when `negative`, for at
// most 14 digits with at most 7 after the point: the value strtof gives.
// - Up to 2^24, the double product of the digits and the nearest double to 10^-k
//   is within 2^-52 (relatively) of the quotient, which lies at least 1/(5^7 2^25)
//   from any halfway point between two floats and is never one itself (it would need
//   25 significant bits), so its rounding to float is the nearest float. Checked
//   for every such number, all 2^24 + 1 digit values with 0 to 7 fraction digits.
// - Beyond, the double division is within 2^-53 of the quotient, which lies at least
//   1/(5^7 2^25) or exactly 0 from a halfway point (then the division is exact and the
//   rounding to float breaks the tie to even, as strtof does).
inline float decimal_value(uint64_t digits, int fraction_digits, bool negative)
{
    static const double kInverseTens[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
    static const double kTensAsDouble[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const double exact = static_cast<double>(digits);
    const float magnitude = digits <= (uint64_t(1) << 24)
                                ? static_cast<float>(exact * kInverseTens[fraction_digits])
                                : static_cast<float>(exact / kTensAsDouble[fraction_digits]);
    return negative ? -magnitude : magnitude;
}

// [sign] digits [. digits] with at most kShortWhole and kShortFraction digits, and at
// least one digit; false for anything else.
bool short_decimal(const char* s, const char* end, float& value)
{
    bool negative = false;
    if (s < end && (*s == '-' || *s == '+'))
        negative = *s++ == '-';
    uint64_t digits = 0;
    int whole = 0, fraction = 0;
    for (; s < end && is_digit(*s) && whole <= kShortWhole; ++s, ++whole)
        digits = digits * 10 + static_cast<uint64_t>(*s - '0');
    if (s < end && *s == '.')
        for (++s; s < end && is_digit(*s) && fraction <= kShortFraction; ++s, ++fraction)
            digits = digits * 10 + static_cast<uint64_t>(*s - '0');
    if (s != end || whole + fraction == 0 || whole > kShortWhole || fraction > kShortFraction)
        return false;
    value = decimal_value(digits, fraction, negative);
    return true;
}

// The value glibc's strtof gives for the text, false when strtof would take none of it.
// Only hexadecimal goes to this system's own strtof: the others differ from glibc's
// elsewhere (Windows' takes "." for 0).
bool exact_to_float(const char* s, const char* end, float& value)
{
    if (short_decimal(s, end, value))
        return true;
    // fast_float takes no '+', which changes nothing of the value.
    const char* from = s < end && *s == '+' ? s + 1 : s;
    const bool negative = from < end && *from == '-';
    const char* digits = negative ? from + 1 : from;
    if (digits < end && (lower(*digits) == 'n' || lower(*digits) == 'i')) {
        // "nan", "inf" or "infinity", as the scan took it: the quiet NaN or the
        // infinity, with the sign of a '-' (a NaN's sign bit too).
        const float magnitude =
            lower(*digits) == 'n' ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
        value = std::copysign(magnitude, negative ? -1.0f : 1.0f);
        return true;
    }
    const bool plain =
        digits < end && (is_digit(*digits) || *digits == '.') && !(end - digits > 1 && lower(digits[1]) == 'x');
    if (plain) {
        // Out of range, fast_float gives the rounded value (an infinity, a zero) as
        // strtof does; with no digit at all ("." or ".e5") strtof takes none of it.
        const auto result = fast_float::from_chars(from, end, value);
        return result.ec == std::errc() || result.ec == std::errc::result_out_of_range;
    }
    // Hexadecimal: the C library's own conversion, on a terminated copy.
    const std::string text(s, end);
    char* stop = nullptr;
    value = std::strtof(text.c_str(), &stop);
    return stop != text.c_str();
}

//-----------------------------------------------------------------------------
// [SECTION] The exact scans
//-----------------------------------------------------------------------------
// Each reproduces what glibc's scan directive reads, refilling the buffer as it goes.

// Scan results, as the scan functions count them.
enum class Scan { Converted, Mismatch, InputEnd };

// What a whitespace directive of a format does. False at the end of the file.
bool exact_skip_space(ObjText& t)
{
    for (;;) {
        while (t.pos < t.end && is_space(static_cast<unsigned char>(t.data[t.pos])))
            ++t.pos;
        if (t.pos < t.end)
            return true;
        t.token = t.pos;
        if (!read_more(t))
            return false;
    }
}

// "%127s", with the word classified: false at the end of the file.
bool exact_keyword(ObjText& t, Keyword& keyword)
{
    if (!exact_skip_space(t))
        return false;
    t.token = t.pos;
    int c;
    while (t.pos - t.token < kKeywordWidth && (c = peek(t)) != kEnd && !is_space(c))
        ++t.pos;
    const char* word = t.data + t.token;
    keyword = keyword_of(word, strnlen(word, t.pos - t.token));
    t.token = t.pos;
    return true;
}

// fgets into a 1000-character buffer: at most 999 characters, up to and including '\n'.
void exact_skip_line(ObjText& t)
{
    size_t left = kLineChars;
    while (left > 0 && peek(t) != kEnd) {
        const size_t span = std::min(left, t.end - t.pos);
        const char* from = t.data + t.pos;
        const void* newline = std::memchr(from, '\n', span);
        if (newline) {
            t.pos += static_cast<size_t>(static_cast<const char*>(newline) - from) + 1;
            return;
        }
        t.pos += span;
        left -= span;
    }
}

// "%f" after its white space: the glibc reading of a floating-point input item.
Scan exact_float(ObjText& t, float& value)
{
    if (!exact_skip_space(t))
        return Scan::InputEnd;
    t.token = t.pos;
    int c = take(t);
    bool got_sign = false;
    if (c == '-' || c == '+') {
        got_sign = true;
        if ((c = take(t)) == kEnd)
            return Scan::Mismatch;
    }
    bool hex = false;
    if (lower(c) == 'n') {
        if (lower(take(t)) != 'a' || lower(take(t)) != 'n')
            return Scan::Mismatch;
    } else if (lower(c) == 'i') {
        if (lower(take(t)) != 'n' || lower(take(t)) != 'f')
            return Scan::Mismatch;
        c = take(t);
        if (lower(c) == 'i') {
            for (const char* rest = "nity"; *rest; ++rest)
                if (lower(take(t)) != *rest)
                    return Scan::Mismatch;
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
            } else if (got_e && lower(t.data[t.pos - 2]) == exp_char && (c == '-' || c == '+')) {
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
            return Scan::Mismatch;
    }
    const char* text = t.data + t.token;
    return exact_to_float(text, t.data + t.pos, value) ? Scan::Converted : Scan::Mismatch;
}

// "%d" after its white space: the digits as strtol reads them, stored in an int.
Scan exact_int(ObjText& t, int& value)
{
    if (!exact_skip_space(t))
        return Scan::InputEnd;
    t.token = t.pos;
    int c = take(t);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = take(t);
    }
    uint64_t magnitude = 0;
    bool saturated = false;
    bool any_digit = false;  // a flag, not a count: a count could overflow on a long enough index
    for (; is_digit(c); c = take(t), any_digit = true) {
        const uint64_t d = static_cast<uint64_t>(c - '0');
        if (magnitude > (UINT64_MAX - d) / 10)
            saturated = true;
        else
            magnitude = magnitude * 10 + d;
    }
    put_back(t, c);
    if (!any_digit)
        return Scan::Mismatch;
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
    return Scan::Converted;
}

// A literal character of a format: taken when it is there.
Scan exact_match(ObjText& t, char expected)
{
    const int c = peek(t);
    if (c == kEnd)
        return Scan::InputEnd;
    if (c != expected)
        return Scan::Mismatch;
    ++t.pos;
    return Scan::Converted;
}

// "%f %f ... \n" with `count` numbers into `values`; what is not read stays 0.
void exact_record(ObjText& t, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (exact_float(t, values[i]) != Scan::Converted)
            return;
    exact_skip_space(t);
}

// "%d/%d/%d %d/%d/%d %d/%d/%d\n": true when all nine indices were read.
bool exact_face(ObjText& t, int (&index)[9])
{
    for (int i = 0; i < 9; ++i) {
        if (i % 3 != 0 && exact_match(t, '/') != Scan::Converted)
            return false;
        if (exact_int(t, index[i]) != Scan::Converted)
            return false;
    }
    exact_skip_space(t);
    return true;
}

//-----------------------------------------------------------------------------
// [SECTION] The quick scans
//-----------------------------------------------------------------------------
// The records that exported models are made of, read in memory with no refill. Where
// a quick scan's reading could differ from the scan functions' it takes nothing and
// the record is left to the exact scans; the trailing white space of a record is left
// to the next word's scan, which skips it all the same.
//
// Digits are read eight at a time inside a 64-bit register: the well-known "SIMD
// within a register" (SWAR) technique, as fast_float's ascii_number.h uses it. The
// exporters' fixed shapes ("%.6f", "%.4f", indices of one digit count) are tried
// first: each field then stands at a known offset, so the next load need not wait for
// the previous field's length.

struct Cursor {
    const char* p;
    const char* end;    // what may be scanned; eight bytes past it are readable
    bool at_end;        // `end` is the end of the file
    const char* limit;  // a record that begins here or after it is not read (the text's stop_at)
};

// At the end of what may be scanned, a token can only be known to end there at the end of the file.
inline bool ends_token(const Cursor& c, const char* p)
{
    return p < c.end ? is_space(static_cast<unsigned char>(*p)) : c.at_end;
}

SPOTSCENE_INLINE bool quick_skip_space(Cursor& c)
{
    if (c.end - c.p > 1 && *c.p == ' ' && !is_space(static_cast<unsigned char>(c.p[1]))) {
        ++c.p;  // the usual single space
        return true;
    }
    while (c.p < c.end && is_space(static_cast<unsigned char>(*c.p)))
        ++c.p;
    return c.p < c.end;
}

// Eight bytes from p, the first in the lowest byte.
inline uint64_t load8(const char* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// The high bit of each byte that is no digit. A byte above a flagged one may be
// flagged wrongly (a carry), never one below it.
inline uint64_t non_digits(uint64_t bytes)
{
    const uint64_t t = bytes ^ 0x3030303030303030u;  // digits become 0 to 9
    return ((t + 0x7676767676767676u) | t) & 0x8080808080808080u;
}

// How many of the eight bytes, from the first, are digits.
inline int digit_run(uint64_t bytes)
{
    const uint64_t flags = non_digits(bytes);
    if (flags == 0)
        return 8;
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long bit;
    _BitScanForward64(&bit, flags);
    return static_cast<int>(bit) >> 3;
#else
    return __builtin_ctzll(flags) >> 3;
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

// A run of up to eight digits at p, counted only within what may be scanned.
SPOTSCENE_INLINE int quick_digits(const Cursor& c, const char* p, uint32_t& value)
{
    const uint64_t bytes = load8(p);
    const int count = std::min<int>(digit_run(bytes), static_cast<int>(std::min<ptrdiff_t>(8, c.end - p)));
    value = count > 0 ? digits_value(bytes, count) : 0;
    return count;
}

constexpr uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
// The lowest n bytes of a 64-bit word, n from 0 to 8: a mask of constant width with no
// shift by 64 bits anywhere, not even in a branch not taken.
constexpr uint64_t kLowBytes[] = {
    0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF};
constexpr uint64_t kTens64[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The float nearest to digits x 10^exponent, when digits are below 2^53, |exponent| at
// most 22 and one rounding of the double quotient or product gives it: that is correctly
// rounded, within half a unit of the last of its 53 bits of the exact value, so its
// rounding to 24 bits is the exact value's unless it lies within one unit of the
// middle between two floats. False there, and for results outside the normal floats.
inline bool near_float(uint64_t digits, int exponent, bool negative, float& value)
{
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits >= (uint64_t(1) << 53) || exponent < -22 || exponent > 22)
        return false;
    if (digits == 0) {
        value = negative ? -0.0f : 0.0f;
        return true;
    }
    const double exact = static_cast<double>(digits);
    const double q = exponent < 0 ? exact / kPowers[-exponent] : exact * kPowers[exponent];
    if (!(q >= 1.1754943508222875e-38 && q < 3.4028234663852886e38))
        return false;
    uint64_t bits;
    std::memcpy(&bits, &q, sizeof bits);
    const uint64_t below = bits & ((uint64_t(1) << 29) - 1);  // the bits a float drops
    const uint64_t middle = uint64_t(1) << 28;
    if (below + 1 >= middle && below <= middle + 1)
        return false;
    const float magnitude = static_cast<float>(q);
    value = negative ? -magnitude : magnitude;
    return true;
}

// The value of a fixed shape's digits with `fraction` (1 to 8) of them after the
// point. Up to seven, decimal_value; with eight, the double quotient of the digits (at
// most nine) and 10^8 is always rounded to the nearest float: it lies within 2^-53
// (relatively) of the exact quotient, which lies at least 1/(2^25 10^8) from any
// middle between two floats, or exactly on one (then the division is exact and the
// rounding to float breaks the tie to even, as strtof does).
inline float fixed_value(uint64_t digits, int fraction, bool negative)
{
    if (fraction <= kShortFraction)
        return decimal_value(digits, fraction, negative);
    const float magnitude = static_cast<float>(static_cast<double>(digits) / 1e8);
    return negative ? -magnitude : magnitude;
}

// The float nearest to a decimal whose leading digits are `digits` (below 10^15) times
// 10^exponent, with more digits after them when `truncated`: the decimal then lies
// between digits and digits + 1 units, and where both ends round to one float (near_float
// sure of each) the rounding, which keeps order, gives it that float too.
inline bool near_float_between(uint64_t digits, bool truncated, int exponent, bool negative, float& value)
{
    float upper;
    return near_float(digits, exponent, negative, value) &&
           (!truncated || (near_float(digits + 1, exponent, negative, upper) && upper == value));
}

// The exporters' shapes after the sign: a single digit, or one digit, the point and
// one to 21 digits (in three loads), either with "%e"'s exponent of a sign and two or
// three digits. `width` is the fraction's digit count, or 0 for a single digit or with
// an exponent. Up to eight decimals the value is always the nearest float
// (fixed_value); with more, or an exponent, the first fourteen decimals go to
// near_float_between, which declines the rare values it cannot be sure of.
SPOTSCENE_INLINE bool quick_fixed_float(const Cursor& c, const char*& p, bool negative, float& value, int& width)
{
    const uint64_t bytes = load8(p);
    if (!is_digit(static_cast<char>(bytes)))
        return false;
    if (static_cast<char>(bytes >> 8) != '.') {
        if (!ends_token(c, p + 1))
            return false;
        value = decimal_value(bytes & 0xF, 0, negative);
        width = 0;
        p += 1;
        return true;
    }
    int fraction = digit_run(bytes >> 16);  // at most 6: the shifted-in bytes are no digits
    if (fraction == 0)
        return false;
    uint64_t digits = static_cast<uint64_t>(bytes & 0xF) * kTens[fraction] + digits_value(bytes >> 16, fraction);
    int dropped = 0;  // decimals past the fourteenth
    if (fraction == 6 && c.end - p >= 24) {
        const uint64_t more = load8(p + 8);
        const int extra = digit_run(more);
        digits = digits * kTens64[extra] + (extra > 0 ? digits_value(more, extra) : 0);
        fraction += extra;
        if (extra == 8) {
            dropped = digit_run(load8(p + 16));
            if (dropped == 8)
                return false;
        }
    }
    const char* after = p + 2 + fraction + dropped;
    width = dropped > 0 ? 0 : fraction;
    if ((*after | 0x20) == 'e' && c.end - after > 5 && (after[1] == '-' || after[1] == '+') && is_digit(after[2]) &&
        is_digit(after[3])) {
        const int three = is_digit(after[4]);
        int exponent = (after[2] - '0') * 10 + (after[3] - '0');
        if (three)
            exponent = exponent * 10 + (after[4] - '0');
        if (!near_float_between(digits, dropped > 0, (after[1] == '-' ? -exponent : exponent) - fraction, negative,
                                value))
            return false;
        after += 4 + three;
        width = 0;
    } else if (fraction <= 8) {
        value = fixed_value(digits, fraction, negative);
    } else if (!near_float_between(digits, dropped > 0, -fraction, negative, value)) {
        return false;
    }
    if (!ends_token(c, after))
        return false;
    p = after;
    return true;
}

// fast_float's exact reading of the number at `start` (after its sign), taken when it
// ends a token. Where it stops at white space, the scan functions stop there too.
SPOTSCENE_INLINE bool quick_exact_float(Cursor& c, const char* start, bool negative, float& value)
{
    if (!is_digit(*start) && *start != '.')
        return false;
    const auto result = fast_float::from_chars(start, c.end, value);
    if (result.ec != std::errc() || !ends_token(c, result.ptr))
        return false;
    if (negative)
        value = -value;
    c.p = result.ptr;
    return true;
}

// [sign] digits [. digits], ended by white space: the whole "%f" input item.
// `width` is set to the fraction's digit count when the number has the exporters'
// shape, to 0 otherwise.
SPOTSCENE_INLINE bool quick_float(Cursor& c, float& value, int& width)
{
    width = 0;
    if (!quick_skip_space(c))
        return false;
    const char* p = c.p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    const char* start = p;
    if (quick_fixed_float(c, p, negative, value, width)) {
        c.p = p;
        return true;
    }
    return quick_exact_float(c, start, negative, value);
}
// One to seven digits, ended by a character that is not one: the whole "%d" input item.
SPOTSCENE_INLINE bool quick_int(Cursor& c, int& value, int& digits)
{
    uint32_t n = 0;
    digits = quick_digits(c, c.p, n);
    if (digits == 0 || digits == 8 || (c.p + digits == c.end && !c.at_end))
        return false;
    value = static_cast<int>(n);
    c.p += digits;
    return true;
}

// `Count` numbers of the exporters' shape "[-]d.ddd" with `Width` (1 to 8) fraction
// digits, each after a single space, the last ended by white space. Every field but
// the sign stands at a fixed offset, so no load waits for a number's length, and the
// shape's masks and scales are constants. False, with nothing taken, for anything else.
template <int Count, int Width>
SPOTSCENE_INLINE bool quick_fixed_floats(Cursor& c, float* values)
{
    // A number's most bytes (blank, sign, digit, point and fraction), and its fraction
    // digits in the first and the second load.
    constexpr ptrdiff_t kLongest = 4 + Width;
    constexpr int kFirst = Width < 6 ? Width : 6, kSecond = Width - kFirst;
    constexpr uint64_t kShapeMask = kLowBytes[kFirst + 2] & ~uint64_t(0xFF00);
    if (c.end - c.p <= Count * kLongest + 8)
        return false;
    const char* p = c.p;
    uint64_t wrong = 0;
    for (int i = 0; i < Count; ++i) {
        wrong |= static_cast<uint64_t>(*p != ' ');
        const bool negative = p[1] == '-';
        p += 1 + negative;
        const uint64_t bytes = load8(p);
        wrong |= (non_digits(bytes) & kShapeMask) | static_cast<uint64_t>(((bytes >> 8) & 0xFF) != '.');
        uint64_t digits = static_cast<uint64_t>(bytes & 0xF) * kTens64[Width] +
                          uint64_t(digits_value(bytes >> 16, kFirst)) * kTens[kSecond];
        if constexpr (kSecond > 0) {
            const uint64_t more = load8(p + 8);
            wrong |= non_digits(more) & kLowBytes[kSecond];
            digits += digits_value(more, kSecond);
        }
        values[i] = fixed_value(digits, Width, negative);
        p += 2 + Width;
    }
    if (wrong != 0 || !is_space(static_cast<unsigned char>(*p)))
        return false;
    c.p = p;
    return true;
}

// The fixed shape of `width` fraction digits (from `Width` on), false for 0 or more than eight.
template <int Count, int Width = 1>
SPOTSCENE_INLINE bool quick_fixed_floats(Cursor& c, float* values, int width)
{
    if (width == Width)
        return quick_fixed_floats<Count, Width>(c, values);
    if constexpr (Width < 8)
        return quick_fixed_floats<Count, Width + 1>(c, values, width);
    else
        return false;
}

// `Count` numbers; `width` is the fraction width of the fixed shape to try first,
// learnt from the last record of this kind read otherwise when all its numbers had
// that shape (0 otherwise: a record of mixed widths goes number by number).
template <int Count>
SPOTSCENE_INLINE bool quick_record(Cursor& c, float* values, int& width)
{
    if (quick_fixed_floats<Count>(c, values, width))
        return true;
    int common = 0;
    for (int i = 0; i < Count; ++i) {
        int shape;
        if (!quick_float(c, values[i], shape))
            return false;
        common = i == 0 || shape == common ? shape : 0;
    }
    width = common;
    return true;
}

// " a/b/c d/e/f g/h/i" and the white space after it, the indices of the digit counts
// in `widths` (1 to 7 each, as the last face had them): every index stands at an offset
// known before the text is read, so the nine loads do not wait on each other. False,
// with nothing taken, for any other face. `Uniform` faces, all indices of one width
// (as in a mesh whose v, vt and vn run in step), have their offsets computed at once.
template <bool Uniform>
SPOTSCENE_INLINE bool quick_fixed_face(Cursor& c, const int (&widths)[9], int (&index)[9])
{
    ptrdiff_t length = 1;
    for (int i = 0; i < 9; ++i)
        length += (Uniform ? widths[0] : widths[i]) + 1;
    if (c.end - c.p < length || *c.p != ' ')
        return false;
    uint64_t wrong = 0;
    ptrdiff_t at = 1;
    for (int i = 0; i < 9; ++i) {
        const int width = Uniform ? widths[0] : widths[i];
        const uint64_t bytes = load8(c.p + (Uniform ? 1 + i * (width + 1) : at));
        const int after = static_cast<unsigned char>(bytes >> (8 * width));
        const bool separator = i == 8 ? is_space(after) : after == (i % 3 == 2 ? ' ' : '/');
        wrong |= (non_digits(bytes) & ((uint64_t(1) << (8 * width)) - 1)) | static_cast<uint64_t>(!separator);
        index[i] = static_cast<int>(digits_value(bytes, width));
        at += width + 1;
    }
    if (wrong != 0)
        return false;
    c.p += length;
    return true;
}

// The digit counts of the last face read by the quick scans.
struct FaceShape {
    int widths[9] = {};  // all 0 before the first face
    bool uniform = false;
};

// Any face of "%d/%d/%d %d/%d/%d %d/%d/%d" with indices of one to seven digits; the
// shape of the last face is tried first, and learnt from this one.
SPOTSCENE_INLINE bool quick_face(Cursor& c, int (&index)[9], FaceShape& shape)
{
    if (shape.uniform ? quick_fixed_face<true>(c, shape.widths, index)
                      : shape.widths[0] > 0 && quick_fixed_face<false>(c, shape.widths, index))
        return true;
    shape.uniform = false;
    for (int i = 0; i < 9; ++i) {
        const bool separated = i % 3 == 0 ? quick_skip_space(c) : c.p < c.end && *c.p++ == '/';
        if (!separated || !quick_int(c, index[i], shape.widths[i])) {
            shape.widths[0] = 0;  // no fixed try until a face is read here in full
            return false;
        }
    }
    shape.uniform = std::all_of(shape.widths, shape.widths + 9, [&](int w) { return w == shape.widths[0]; });
    return true;
}

// The rest of a line of an unrecognised word, as fgets with 1000 characters takes it.
bool quick_skip_line(Cursor& c)
{
    const size_t span = std::min<size_t>(kLineChars, static_cast<size_t>(c.end - c.p));
    const void* newline = std::memchr(c.p, '\n', span);
    if (newline) {
        c.p = static_cast<const char*>(newline) + 1;
        return true;
    }
    if (span < kLineChars && !c.at_end)
        return false;
    c.p += span;
    return true;
}

// The word at c.p, as "%127s" reads it, when it ends within what may be scanned.
SPOTSCENE_INLINE bool quick_keyword(Cursor& c, Keyword& keyword)
{
    const char* word = c.p;
    if (word[1] == ' ' && (word[0] == 'v' || word[0] == 'f')) {  // the usual words and a single space
        keyword = word[0] == 'v' ? Keyword::Position : Keyword::Face;
        c.p += 1;
        return true;
    }
    if (word[0] == 'v' && word[2] == ' ' && (word[1] == 't' || word[1] == 'n')) {
        keyword = word[1] == 't' ? Keyword::TexCoord : Keyword::Normal;
        c.p += 2;
        return true;
    }
    while (c.p < c.end && static_cast<size_t>(c.p - word) < kKeywordWidth && *c.p != '\0' &&
           !is_space(static_cast<unsigned char>(*c.p)))
        ++c.p;
    if (static_cast<size_t>(c.p - word) == kKeywordWidth || !ends_token(c, c.p))
        return false;
    keyword = keyword_of(word, static_cast<size_t>(c.p - word));  // no NUL reaches here
    return true;
}

//-----------------------------------------------------------------------------
// [SECTION] Assembling the model
//-----------------------------------------------------------------------------
// Records go to their arrays; a face whose records are all read is written at once
// as its three corners. A face naming a record not read yet is deferred: only its
// nine indices and its place are kept, and its corners are written once the whole
// file is accepted. In a reading in ranges, a range's first reading counts its faces
// and notes where they stand, and its second writes their corners at their places in
// the whole file's arrays (the section on ranges).

struct DeferredFace {
    uint64_t face;  // 0-based, in file order
    int index[9];
};

// What a reading does with a face: writes its corners at once or defers it (the
// one-thread reading); counts it and notes where it stands (a range's first reading);
// writes its corners at its place in the whole file's arrays (a range's second).
enum class FaceUse { Corners, Count, Place };

// Faces of a range one after another, with at most unrecognised words between them:
// where the first begins (before its white space) and where the last ends, in bytes
// of the file, and how many faces of the range come before it.
struct FaceRun {
    uint64_t begin, end;
    uint64_t first_face, count;
};

// The records that faces' indices name: a reading's own, or the whole file's.
struct RecordView {
    const vec3* positions;
    size_t position_count;
    const vec2* uvs;
    size_t uv_count;
    const vec3* normals;
    size_t normal_count;
};

// The whole file's corner arrays, face f's corners at 3 f, 3 f + 1 and 3 f + 2.
struct CornerArrays {
    vec4* positions = nullptr;
    vec2* uvs = nullptr;
    vec3* normals = nullptr;
};

// The records and the corners of one reading, kept apart from the caller's arrays
// until the whole file is accepted.
struct ObjModel {
    std::vector<vec3> positions;
    std::vector<vec2> uvs;
    std::vector<vec3> normals;
    std::vector<vec4> corner_positions;
    std::vector<vec2> corner_uvs;
    std::vector<vec3> corner_normals;
    std::vector<DeferredFace> deferred;
    uint64_t faces = 0;
    size_t corner_estimate = 0;  // corners the file seems to hold, reserved at the first one
    uint64_t input_size = 0;     // bytes of the file, 0 when unknown
    const char* window = nullptr;  // the text in memory, and the bytes of the file before it
    uint64_t window_offset = 0;
    uint64_t read_upto = 0;        // bytes of the file before the face being added, when room is made
    uint64_t first_corner_at = 0;  // bytes of the file before the first face written
    size_t prepared = 0;                // corners whose pages are known to be in memory,
    const vec4* prepared_in = nullptr;  // in the positions array as it was then
    FaceShape face_shape;        // digits of the last quick face's indices
    int float_width[3] = {};     // fraction digits of the last quick v, vt and vn records
    FaceUse face_use = FaceUse::Corners;
    size_t record_room = 0;                       // Count: records of a kind the range could hold
    std::vector<FaceRun> runs;                    // Count: where the faces stand
    size_t records_at_last_face = 0;              // Count: records read before the last face
    int lowest[3] = {INT_MAX, INT_MAX, INT_MAX};  // Count: of the v, vt and vn indices
    int highest[3] = {INT_MIN, INT_MIN, INT_MIN};
    RecordView all_records = {};     // Place: the whole file's records,
    CornerArrays placed;             // and its corners (none when faces are only checked);
    uint64_t unplaced = UINT64_MAX;  // the first face (0-based) that names no record,
    int unplaced_index[9] = {};      // and its indices
};

// An estimate's room, or none when it does not fit: the arrays then grow as they fill.
template <typename T>
void try_reserve(std::vector<T>& v, size_t count)
{
    try {
        v.reserve(count);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

// More room for records in a range's first reading (the one-thread reading leaves it to
// push_back): at its first record, room for a record every 12 bytes of the range, more
// than files hold (room not written to takes no memory); after that, twice the room,
// the old copy's pages given back, which the C library would keep in memory for its
// next allocations.
template <typename T>
SPOTSCENE_NOINLINE void grow_records(const ObjModel& m, std::vector<T>& v)
{
    if (m.face_use != FaceUse::Count)
        return;
    if (v.capacity() == 0) {
        try_reserve(v, m.record_room);
        return;
    }
    std::vector<T> larger;
    larger.reserve(2 * v.capacity());
    larger.assign(v.begin(), v.end());
    give_back(v.data(), v.data() + v.capacity());
    v.swap(larger);
}

template <typename T>
SPOTSCENE_INLINE void add_record(ObjModel& m, std::vector<T>& v, const T& record)
{
    if (v.size() == v.capacity())
        grow_records(m, v);
    v.push_back(record);
}

bool in_range(int index, size_t count) { return index >= 1 && static_cast<size_t>(index) <= count; }

inline RecordView records_of(const ObjModel& m)
{
    return {m.positions.data(), m.positions.size(), m.uvs.data(), m.uvs.size(), m.normals.data(), m.normals.size()};
}

SPOTSCENE_INLINE bool resolvable(const RecordView& r, const int (&index)[9])
{
    for (int c = 0; c < 9; c += 3)
        if (!in_range(index[c], r.position_count) || !in_range(index[c + 1], r.uv_count) ||
            !in_range(index[c + 2], r.normal_count))
            return false;
    return true;
}

inline vec4 corner_position(const RecordView& r, const int* index, int corner)
{
    return vec4(r.positions[static_cast<size_t>(index[3 * corner] - 1)], 1.0f);
}
inline vec2 corner_uv(const RecordView& r, const int* index, int corner)
{
    return r.uvs[static_cast<size_t>(index[3 * corner + 1] - 1)];
}
inline vec3 corner_normal(const RecordView& r, const int* index, int corner)
{
    return r.normals[static_cast<size_t>(index[3 * corner + 2] - 1)];
}

// The pages of the next corners brought in ahead of their writes (after the arrays
// moved, from their end on).
void prepare_corners(ObjModel& m)
{
    constexpr size_t kAheadCorners = size_t(1) << 14;
    if (m.prepared_in != m.corner_positions.data()) {
        m.prepared_in = m.corner_positions.data();
        m.prepared = m.corner_positions.size();
    }
    const size_t from = m.prepared, to = std::min(m.corner_positions.capacity(), from + kAheadCorners);
    bring_in(m.corner_positions.data() + from, m.corner_positions.data() + to);
    bring_in(m.corner_uvs.data() + from, m.corner_uvs.data() + std::min(to, m.corner_uvs.capacity()));
    bring_in(m.corner_normals.data() + from, m.corner_normals.data() + std::min(to, m.corner_normals.capacity()));
    m.prepared = to;
}

size_t corner_bytes(const ObjModel& m)
{
    return m.corner_positions.capacity() * sizeof(vec4) + m.corner_uvs.capacity() * sizeof(vec2) +
           m.corner_normals.capacity() * sizeof(vec3);
}

void note_corner_bytes(uint64_t bytes) { counters->corner_bytes_peak = std::max(counters->corner_bytes_peak, bytes); }

// Moves the array into room for `count` elements a stretch at a time, each stretch's
// pages given back once copied, so that the old and the new room are never both held.
template <typename T>
void grow_array(ObjModel& m, std::vector<T>& v, size_t count)
{
    if (count <= v.capacity())
        return;
    std::vector<T> larger;
    larger.reserve(count);
    const size_t held = corner_bytes(m) + (count - v.capacity()) * sizeof(T);
    constexpr size_t kStretch = (size_t(1) << 18) / sizeof(T);
    for (size_t at = 0; at < v.size(); at += kStretch) {
        const size_t n = std::min(kStretch, v.size() - at);
        larger.insert(larger.end(), v.begin() + static_cast<ptrdiff_t>(at), v.begin() + static_cast<ptrdiff_t>(at + n));
        note_corner_bytes(held + (kGivesBack ? n : v.capacity()) * sizeof(T));
        give_back(v.data() + at, v.data() + at + n);
    }
    v.swap(larger);
}
// Room for `count` corners in each corner array.
void grow_corners(ObjModel& m, size_t count)
{
    ++counters->corner_growths;
    grow_array(m, m.corner_positions, count);
    grow_array(m, m.corner_uvs, count);
    grow_array(m, m.corner_normals, count);
    note_corner_bytes(corner_bytes(m));
}

// The corners the whole file seems to hold, from those written so far over the bytes
// read since the first of them, with a small margin; 0 when the file's size is unknown.
// Few corners say little of the rest (later faces have longer indices), so the room
// grows at most threefold at a time: an early growth is small, and the last one,
// from a fair share of the file, close to what it needs.
size_t corners_needed(const ObjModel& m)
{
    const size_t have = m.corner_positions.size();
    if (m.input_size == 0 || have == 0 || m.read_upto <= m.first_corner_at)
        return 0;
    const double per_byte = static_cast<double>(have) / static_cast<double>(m.read_upto - m.first_corner_at);
    const double rest = m.input_size > m.read_upto ? static_cast<double>(m.input_size - m.read_upto) : 0.0;
    const size_t needed = have + static_cast<size_t>(rest * per_byte * (33.0 / 32.0)) + 3 * 256;
    return std::min(needed, 3 * have + 3 * 256);
}

// The first corners' room, or more when it is full, and the pages of the next ones,
// before they are written. Without the file's size, the arrays grow as they fill.
void prepare_for_corners(ObjModel& m)
{
    if (m.corner_positions.capacity() == 0) {
        m.first_corner_at = m.read_upto;
        if (m.corner_estimate > 0) {
            try_reserve(m.corner_positions, m.corner_estimate);
            try_reserve(m.corner_uvs, m.corner_estimate);
            try_reserve(m.corner_normals, m.corner_estimate);
            note_corner_bytes(corner_bytes(m));
        }
    } else if (m.corner_positions.size() + 3 > m.corner_positions.capacity()) {
        const size_t needed = corners_needed(m);
        if (needed > 0)
            grow_corners(m, std::max(needed, m.corner_positions.size() + 3));
    }
    prepare_corners(m);
}

void defer_face(ObjModel& m, const int (&index)[9])
{
    DeferredFace d = {m.faces, {}};
    std::copy(index, index + 9, d.index);
    m.deferred.push_back(d);
}

// The face's three corners, appended to the corner arrays.
SPOTSCENE_FLATTEN void write_corners(ObjModel& m, const int (&index)[9])
{
    const RecordView r = records_of(m);
    for (int c = 0; c < 3; ++c) {
        m.corner_positions.push_back(corner_position(r, index, c));
        m.corner_uvs.push_back(corner_uv(r, index, c));
        m.corner_normals.push_back(corner_normal(r, index, c));
    }
}

// A face of a range's first reading: counted, its run noted, its indices' bounds kept.
SPOTSCENE_INLINE void count_face(ObjModel& m, const int (&index)[9], uint64_t begin, uint64_t end)
{
    const size_t records = m.positions.size() + m.uvs.size() + m.normals.size();
    if (m.runs.empty() || records != m.records_at_last_face)
        m.runs.push_back({begin, end, m.faces, 0});
    m.records_at_last_face = records;
    FaceRun& run = m.runs.back();
    run.end = end;
    ++run.count;
    for (int i = 0; i < 9; ++i) {
        m.lowest[i % 3] = std::min(m.lowest[i % 3], index[i]);
        m.highest[i % 3] = std::max(m.highest[i % 3], index[i]);
    }
}

// A face of a range's second reading, m.faces its place in the file: its corners
// written there, or, when it names no record, noted as the first such face.
SPOTSCENE_INLINE void place_face(ObjModel& m, const int (&index)[9])
{
    const RecordView& r = m.all_records;
    if (!resolvable(r, index)) {
        if (m.unplaced == UINT64_MAX) {
            m.unplaced = m.faces;
            std::copy(index, index + 9, m.unplaced_index);
        }
        return;
    }
    if (!m.placed.positions)
        return;
    const size_t at = 3 * static_cast<size_t>(m.faces);
    for (int c = 0; c < 3; ++c) {
        m.placed.positions[at + static_cast<size_t>(c)] = corner_position(r, index, c);
        m.placed.uvs[at + static_cast<size_t>(c)] = corner_uv(r, index, c);
        m.placed.normals[at + static_cast<size_t>(c)] = corner_normal(r, index, c);
    }
}

// The face read from byte `begin` (before its white space) to byte `end` of the file.
SPOTSCENE_INLINE void add_face(ObjModel& m, const int (&index)[9], uint64_t begin, uint64_t end)
{
    if (m.face_use == FaceUse::Count) {
        count_face(m, index, begin, end);
    } else if (m.face_use == FaceUse::Place) {
        place_face(m, index);
    } else if (resolvable(records_of(m), index)) {
        if (m.corner_positions.size() + 3 > m.prepared || m.prepared_in != m.corner_positions.data()) {
            m.read_upto = end;
            prepare_for_corners(m);
        }
        write_corners(m, index);
    } else {
        defer_face(m, index);
    }
    ++m.faces;
}

// Opens gaps in `corners` for the deferred faces, from the back, and writes their corners.
template <typename T, typename CornerOf>
void place_deferred(std::vector<T>& corners, const std::vector<DeferredFace>& deferred, CornerOf corner_of)
{
    size_t from = corners.size();
    corners.resize(from + 3 * deferred.size());
    size_t to = corners.size();
    for (size_t d = deferred.size(); d-- > 0;) {
        const size_t place = 3 * static_cast<size_t>(deferred[d].face);
        const size_t direct_before = place - 3 * d;  // corners written at once that precede the face
        std::move_backward(corners.begin() + static_cast<ptrdiff_t>(direct_before),
                           corners.begin() + static_cast<ptrdiff_t>(from), corners.begin() + static_cast<ptrdiff_t>(to));
        to = place;
        from = direct_before;
        for (int c = 0; c < 3; ++c)
            corners[place + static_cast<size_t>(c)] = corner_of(deferred[d].index, c);
    }
}

// The deferred faces, once the file is read: false (reported) when one names a record
// the file does not have.
bool resolve_deferred(ObjModel& m, const char* name)
{
    const RecordView r = records_of(m);
    for (const DeferredFace& d : m.deferred)
        if (!resolvable(r, d.index)) {
            print_obj_index_out_of_range(static_cast<size_t>(d.face + 1), name, d.index);
            return false;
        }
    if (m.deferred.empty())
        return true;
    const size_t all = m.corner_positions.size() + 3 * m.deferred.size();
    if (all > m.corner_positions.capacity())
        grow_corners(m, all);
    place_deferred(m.corner_positions, m.deferred, [&](const int* i, int c) { return corner_position(r, i, c); });
    place_deferred(m.corner_uvs, m.deferred, [&](const int* i, int c) { return corner_uv(r, i, c); });
    place_deferred(m.corner_normals, m.deferred, [&](const int* i, int c) { return corner_normal(r, i, c); });
    return true;
}

// The records and faces that a regular file seems to hold, counted on lines that begin
// with "v ", "vt ", "vn " or "f " in evenly spread samples of the file (all of a small
// file), scaled to the whole file with a small margin: an estimate only. The samples
// are read by position (read_once_at), or else from the stream, which is left at the
// file's start.
struct LineEstimate {
    size_t positions = 0, uvs = 0, normals = 0, faces = 0;
};

LineEstimate estimate_lines(std::FILE* file, uint64_t size, bool by_position)
{
    constexpr size_t kSamples = 256, kSampleBytes = 1024;
    const bool whole = size <= kSamples * kSampleBytes;
    const size_t samples = whole ? 1 : kSamples, sample = whole ? static_cast<size_t>(size) : kSampleBytes;
    std::unique_ptr<char[]> data(new char[sample]);
    size_t counts[4] = {};  // v, vt, vn, f
    size_t sampled = 0;
    for (size_t s = 0; s < samples; ++s) {
        const uint64_t from = whole ? 0 : s * ((size - sample) / (samples - 1));
        size_t got = 0;
        if (by_position) {
            const int64_t n = read_once_at(file, data.get(), sample, from);
            got = n > 0 ? static_cast<size_t>(n) : 0;
        } else if (from <= static_cast<uint64_t>(LONG_MAX) &&
                   std::fseek(file, static_cast<long>(from), SEEK_SET) == 0) {
            got = std::fread(data.get(), 1, sample, file);
        } else {
            break;
        }
        sampled += got;
        // A sample's first line counts only at the file's start: elsewhere it may be the
        // tail of a line.
        for (size_t i = from == 0 ? 0 : 1; i + 3 < got; ++i) {
            if (i > 0 && data[i - 1] != '\n')
                continue;
            const char* line = data.get() + i;
            if (line[0] == 'f' && line[1] == ' ')
                ++counts[3];
            else if (line[0] == 'v' && line[1] == ' ')
                ++counts[0];
            else if (line[0] == 'v' && line[1] == 't' && line[2] == ' ')
                ++counts[1];
            else if (line[0] == 'v' && line[1] == 'n' && line[2] == ' ')
                ++counts[2];
        }
    }
    if (!by_position) {
        std::clearerr(file);
        std::fseek(file, 0, SEEK_SET);
    }
    if (sampled == 0)
        return {};
    const double scale =
        static_cast<double>(size) / static_cast<double>(sampled) * (17.0 / 16.0) * sizes.estimate_share;
    auto estimate = [&](size_t count) { return static_cast<size_t>(static_cast<double>(count) * scale) + 16; };
    return {estimate(counts[0]), estimate(counts[1]), estimate(counts[2]), estimate(counts[3])};
}

// Room for the records and corners that a regular file seems to hold. The arrays grow
// past it when the file holds more, and a reservation that does not fit is left out.
// The corners are reserved at the first face written, so that a file of deferred faces
// does not hold room it may never use. The stream is left at the file's start.
void reserve_for(ObjModel& m, std::FILE* file, uint64_t size)
{
    const LineEstimate e = estimate_lines(file, size, false);
    if (e.positions + e.uvs + e.normals + e.faces == 0)
        return;
    try_reserve(m.positions, e.positions);
    try_reserve(m.uvs, e.uvs);
    try_reserve(m.normals, e.normals);
    bring_in(m.positions.data(), m.positions.data() + m.positions.capacity());
    bring_in(m.uvs.data(), m.uvs.data() + m.uvs.capacity());
    bring_in(m.normals.data(), m.normals.data() + m.normals.capacity());
    m.corner_estimate = 3 * e.faces;
}

// Appends the corners to the caller's arrays: all three or, when memory runs out, none.
template <typename T>
void make_room(std::vector<T>& from, std::vector<T>& to)
{
    if (!to.empty())
        to.reserve(to.size() + from.size());
}

template <typename T>
void hand_over(std::vector<T>& from, std::vector<T>& to)
{
    if (to.empty())
        to.swap(from);
    else
        to.insert(to.end(), from.begin(), from.end());
}

//-----------------------------------------------------------------------------
// [SECTION] Reading a file
//-----------------------------------------------------------------------------

// What reading one record did.
enum class Step { Read, Refused, Finished, Unsure };

// One record, exactly as the scan functions read it; Finished at the end of the file
// or at a record that begins at the text's stop_at or after it.
Step exact_step(ObjText& t, ObjModel& m)
{
    const uint64_t begin = t.offset + t.pos;
    Keyword keyword;
    if (!exact_skip_space(t) || t.offset + t.pos >= t.stop_at || !exact_keyword(t, keyword))
        return Step::Finished;
    switch (keyword) {
    case Keyword::Position: {
        vec3 p(0.0f);
        exact_record(t, &p.x, 3);
        add_record(m, m.positions, p);
        break;
    }
    case Keyword::TexCoord: {
        vec2 uv(0.0f);
        exact_record(t, &uv.x, 2);
        uv.y = -uv.y;
        add_record(m, m.uvs, uv);
        break;
    }
    case Keyword::Normal: {
        vec3 n(0.0f);
        exact_record(t, &n.x, 3);
        add_record(m, m.normals, n);
        break;
    }
    case Keyword::Face: {
        int index[9] = {};
        if (!exact_face(t, index))
            return Step::Refused;
        add_face(m, index, begin, t.offset + t.pos);
        break;
    }
    case Keyword::Other:
        exact_skip_line(t);
        break;
    }
    return Step::Read;
}

// One record, or Unsure with nothing kept.
SPOTSCENE_INLINE Step quick_step(Cursor& c, ObjModel& m)
{
    const char* begin = c.p;
    Keyword keyword;
    if (!quick_skip_space(c) || c.p >= c.limit || !quick_keyword(c, keyword))
        return Step::Unsure;
    switch (keyword) {
    case Keyword::Position: {
        vec3 p(0.0f);
        if (!quick_record<3>(c, &p.x, m.float_width[0]))
            return Step::Unsure;
        add_record(m, m.positions, p);
        break;
    }
    case Keyword::Normal: {
        vec3 n(0.0f);
        if (!quick_record<3>(c, &n.x, m.float_width[2]))
            return Step::Unsure;
        add_record(m, m.normals, n);
        break;
    }
    case Keyword::TexCoord: {
        vec2 uv(0.0f);
        if (!quick_record<2>(c, &uv.x, m.float_width[1]))
            return Step::Unsure;
        uv.y = -uv.y;
        add_record(m, m.uvs, uv);
        break;
    }
    case Keyword::Face: {
        int index[9];
        if (!quick_face(c, index, m.face_shape))
            return Step::Unsure;
        add_face(m, index, m.window_offset + static_cast<uint64_t>(begin - m.window),
                 m.window_offset + static_cast<uint64_t>(c.p - m.window));
        break;
    }
    case Keyword::Other:
        if (!quick_skip_line(c))
            return Step::Unsure;
        break;
    }
    return Step::Read;
}

// Where the text's stop_at stands in memory (its end when further on).
inline const char* stop_in_memory(const ObjText& t)
{
    if (t.stop_at <= t.offset)
        return t.data;
    return t.stop_at - t.offset < t.end ? t.data + (t.stop_at - t.offset) : t.data + t.end;
}

// Records, while they can be read quickly and the next stretch of the file is in memory.
SPOTSCENE_FLATTEN void quick_steps(ObjText& t, ObjModel& m)
{
    Cursor c = {t.data + t.pos, t.data + t.end, t.at_end, stop_in_memory(t)};
    const char* stop = c.at_end ? c.end : c.end - std::min(ahead(), t.end - t.pos);
    while (c.p < stop) {
        const char* before = c.p;
        if (quick_step(c, m) != Step::Read) {
            c.p = before;
            break;
        }
    }
    t.pos = t.token = static_cast<size_t>(c.p - t.data);
}

// Every record of the file: Finished at its end, Refused when a face cannot be read.
Step read_records(ObjText& t, ObjModel& m)
{
    for (;;) {
        while (!t.at_end && t.end - t.pos < ahead()) {
            t.token = t.pos;
            if (!read_more(t))
                break;
        }
        m.window = t.data;
        m.window_offset = t.offset;
        quick_steps(t, m);
        const Step step = exact_step(t, m);
        if (step != Step::Read)
            return step;
    }
}

// A file whose size or time of change differs from what they were at the start, or
// that ended before its size at the start: rewritten or cut short while it was read.
bool changed_while_read(std::FILE* file, const ObjText& t, const FileState& before, long start, Step step)
{
    if (!before.regular)
        return false;
    if (!(state_of(file) == before))
        return true;
    return step == Step::Finished && t.offset + t.end + static_cast<uint64_t>(start) != before.size;
}

// The model's corners appended to the caller's arrays, and the line that says so.
void hand_over_corners(ObjModel& m, std::vector<vec4>& out_vertices, std::vector<vec2>& out_uvs,
                       std::vector<vec3>& out_normals)
{
    note_corner_bytes(corner_bytes(m));
    make_room(m.corner_positions, out_vertices);
    make_room(m.corner_uvs, out_uvs);
    make_room(m.corner_normals, out_normals);
    hand_over(m.corner_positions, out_vertices);
    hand_over(m.corner_uvs, out_uvs);
    hand_over(m.corner_normals, out_normals);
    print_obj_loaded(out_vertices.size());
}

// The one-thread reading, of a stream that stood at byte `start` of its file.
bool read_in_order(std::FILE* file, const char* name, const FileState& before, long start,
                   std::vector<vec4>& out_vertices, std::vector<vec2>& out_uvs, std::vector<vec3>& out_normals)
{
    ObjModel m;
    ObjText t;
    t.file = file;
    if (start == 0 && before.regular) {
        m.input_size = before.size;
        if (before.size > 0 && before.size >= sizes.smallest_sampled)
            reserve_for(m, file, before.size);
    }
    // A change while the file was read is reported as such, also where it cut a face
    // short; the scan functions take a read error for the end of the file, and a model
    // cut short that way is refused rather than reported as loaded.
    const Step step = read_records(t, m);
    if (changed_while_read(file, t, before, start, step) || (step == Step::Finished && std::ferror(file))) {
        print_obj_read_error(name);
        return false;
    }
    if (step == Step::Refused) {
        print_obj_cannot_parse();
        return false;
    }
    if (!resolve_deferred(m, name))
        return false;
    hand_over_corners(m, out_vertices, out_uvs, out_normals);
    return true;
}

//-----------------------------------------------------------------------------
// [SECTION] Reading a large file in ranges, on several threads
//-----------------------------------------------------------------------------
// A regular file of sizes.parallel_from bytes or more, read from its start, is cut into
// ranges of about equal size, each beginning at the start of a line. The threads take
// the ranges in turn, each reading its range from the range's offset in the file
// (read_at) up to the first record that begins in the next range.
//
// 1. Ranges (the threads): each range's records go to arrays of its own; its faces
//    are counted, the bounds of their indices kept, and where they stand noted as
//    runs of faces (FaceRun), not kept.
// 2. Putting together (the calling thread, in file order): a range's reading began at
//    the first word of its first line; it is the word-by-word reading's only if the
//    reading before it, itself put together, ended at just that word. The one state
//    that the word-by-word reading carries across a line end is a scan that has not
//    found all its numbers: it goes on past the line end ("v 1\n2\n3", a face's
//    indices on two lines; the scans' white space takes line ends), and the next
//    line's first word is then no record's keyword. Such a record may also begin in
//    the tail of an unrecognised line longer than fgets takes (999 characters), which
//    is read as words; the rest of a line, however long, and of a word longer than
//    127 characters, stays within that line otherwise. A range whose first line a
//    record took so is read again, in order, from where the reading before it ended.
//    The first range that is refused (a face that cannot be read) refuses the file,
//    as the word-by-word reading stops there.
// 3. Records (the threads): each range's records are copied into the whole file's
//    arrays after those of the ranges before it, and its own arrays given back.
// 4. Indices: where a range's bounds show an index outside the file's records, its
//    runs of faces are read again to find the first face that names one, reported
//    as the one-thread reading reports it.
// 5. Corners (the threads): the corner arrays are made at their size, each thread
//    touching a share of their pages first so that the system's clearing of new
//    pages is shared out; then each range's runs of faces are read again and their
//    corners written at their places, face f's at 3 f.
// A read error, or a file that ended elsewhere than at its size or whose size or time
// of change differ at the end of all this from the start, is refused with the
// read-error line. Memory: the ranges' records twice for a moment (a range's are
// given back once copied), the runs, and the corner arrays; the faces' indices are
// never kept.

// The fewest and the most threads the machine's count gives. Measured on the 4 M
// exporter mesh on a 15-core machine with other work on it: on 2 threads the reading
// in ranges was 1.2 times as fast as the one-thread reading (it reads the faces twice
// and makes the arrays apart from writing them), on 3 1.65 times, on 4 2.1, on 8 3.5,
// on 10 and 12 3.8, on 15 3.6 (the other work's cores); beyond is unmeasured.
constexpr size_t kFewestThreads = 3, kMostThreads = 16;
// The ranges a file is cut into: a few for each thread, so that a thread that is held
// up leaves its share to the others, and none so short that reading it starts more
// than it reads.
constexpr uint64_t kRangesPerThread = 8, kShortestRange = uint64_t(1) << 20, kLongestRange = uint64_t(16) << 20;

// The threads a large file is read on: the seam's count; one where the program keeps
// its readings on its own thread (obj_read_threads 1); else SPOTSCENE_READ_THREADS (a
// whole number; 1 for the one-thread reading), or the machine's hardware threads, at
// most kMostThreads (or the program's obj_read_threads) and one for fewer than
// kFewestThreads. A process whose address
// space is limited (ulimit -v) reads on one: each thread costs address space of its
// own that such a limit counts, little of it used (its stack, and glibc's 64 MiB heap
// for its allocations, kept after it ends).
size_t reading_threads()
{
    if (sizes.threads > 0)
        return sizes.threads;
    const size_t most = obj_read_threads > 0 ? std::min<size_t>(obj_read_threads, kMostThreads) : kMostThreads;
    if (most == 1)
        return 1;
    if (const char* asked = std::getenv("SPOTSCENE_READ_THREADS")) {
        char* stop = nullptr;
        const long count = std::strtol(asked, &stop, 10);
        if (stop != asked && *stop == '\0' && count >= 1)
            return std::min(static_cast<size_t>(count), most);
    }
#if defined(SPOTSCENE_POSIX_FILES)
    rlimit space;
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        return 1;
#endif
    const size_t machine = std::thread::hardware_concurrency();
    return machine < kFewestThreads ? 1 : std::min(machine, most);
}

// The whole counts of one thread's counters added to another's.
void add_counters(StreamCounters& to, const StreamCounters& from)
{
    to.growths += from.growths;
    to.bytes_moved += from.bytes_moved;
    to.reads += from.reads;
    to.advice += from.advice;
    to.corner_growths += from.corner_growths;
    to.corner_bytes_peak = std::max(to.corner_bytes_peak, from.corner_bytes_peak);
    to.ranges += from.ranges;
    to.ranges_read_again += from.ranges_read_again;
    to.rooms_made_anew += from.rooms_made_anew;
    to.threads = std::max(to.threads, from.threads);
}

// run_jobs, each thread's work counted apart and added to this thread's counters at the end.
void in_parallel(size_t jobs, size_t threads, const std::function<void(size_t job, size_t thread)>& job)
{
    std::vector<StreamCounters> apart(std::max<size_t>(1, threads));
    StreamCounters* const own = counters;
    struct Restore {
        StreamCounters* const own;
        std::vector<StreamCounters>& apart;
        ~Restore()
        {
            counters = own;
            for (const StreamCounters& c : apart)
                add_counters(*own, c);
        }
    } restore{own, apart};
    const size_t ran = run_jobs(jobs, threads, [&](size_t j, size_t thread) {
        counters = &apart[thread];
        job(j, thread);
    });
    own->threads = std::max<uint64_t>(own->threads, ran);
}

// Where the ranges begin: byte 0, and the first line start (the byte after a line
// end) at or after each multiple of `range_bytes`, each once; none at the file's end.
std::vector<uint64_t> range_starts(std::FILE* file, uint64_t size, uint64_t range_bytes, bool& failed)
{
    std::vector<uint64_t> starts = {0};
    char block[4096];
    for (uint64_t at = range_bytes; at < size; at += range_bytes) {
        if (at <= starts.back())
            continue;  // the last search found no line end before `at`
        uint64_t start = size;
        for (uint64_t from = at - 1; from < size;) {
            const int64_t got = read_once_at(file, block, sizeof block, from);
            if (got <= 0) {
                failed = failed || got < 0;
                break;
            }
            const void* newline = std::memchr(block, '\n', static_cast<size_t>(got));
            if (newline) {
                start = from + static_cast<uint64_t>(static_cast<const char*>(newline) - block) + 1;
                break;
            }
            from += static_cast<uint64_t>(got);
        }
        if (start >= size)
            break;
        starts.push_back(start);
    }
    return starts;
}

// One reading of part of the file, from a byte of it up to the first record that
// begins at a given later byte or after it.
struct Span {
    ObjModel m;
    Step step = Step::Finished;
    uint64_t first_word = 0;         // where its first record begins
    uint64_t ended_at = 0;           // where the record that ended it begins, or the file's end
    uint64_t file_end = UINT64_MAX;  // where the file ended, when the reading met its end
    bool failed = false;             // a read error
    bool astray = false;             // a second reading found other than the first
    uint64_t unplaced = UINT64_MAX;  // the first face (0-based, in the file) naming no record
    int unplaced_index[9] = {};
};

void note_end(const ObjText& t, Span& s)
{
    if (t.at_end)
        s.file_end = std::min(s.file_end, t.offset + t.end);
    s.failed = s.failed || t.failed;
}

// A range's first reading, from byte `from` to the first record at `stop` or after it,
// with the buffer of `t`; `size` is the file's.
void read_span(ObjText& t, std::FILE* file, uint64_t from, uint64_t stop, uint64_t size, Span& s)
{
    const uint64_t end = std::min(stop, size);
    s.m.record_room = end > from ? static_cast<size_t>((end - from) / 12) : 0;
    read_from(t, file, from, stop);
    s.m.face_use = FaceUse::Count;
    exact_skip_space(t);
    s.first_word = t.offset + t.pos;
    s.step = read_records(t, s.m);
    s.ended_at = t.offset + t.pos;
    note_end(t, s);
}

// What a reading left that says the file was not what it was at the start.
struct Trouble {
    bool failed = false;           // a read error
    bool ended_elsewhere = false;  // the file's end met elsewhere than at its size
    bool astray = false;           // a second reading found other than the first
};

void note_trouble(Trouble& trouble, const Span& s, uint64_t size)
{
    trouble.failed = trouble.failed || s.failed;
    trouble.ended_elsewhere = trouble.ended_elsewhere || (s.file_end != UINT64_MAX && s.file_end != size);
    trouble.astray = trouble.astray || s.astray;
}

// The ranges' readings in file order, each read again from where the one before ended
// when it began elsewhere. The count of those that make the file's reading: up to the
// first refused one, or all.
size_t put_together(ObjText& t, std::FILE* file, const std::vector<uint64_t>& starts, std::vector<Span>& spans,
                    Trouble& trouble, uint64_t size)
{
    for (size_t k = 0; k < spans.size(); ++k) {
        if (k > 0 && spans[k].first_word != spans[k - 1].ended_at) {
            note_trouble(trouble, spans[k], size);
            spans[k] = Span();
            read_span(t, file, spans[k - 1].ended_at, k + 1 < starts.size() ? starts[k + 1] : UINT64_MAX, size,
                      spans[k]);
            ++counters->ranges_read_again;
        }
        note_trouble(trouble, spans[k], size);
        if (spans[k].step == Step::Refused)
            return k + 1;
    }
    return spans.size();
}

// Whether every face of the span names records the file has, by the bounds of its indices.
bool within(const Span& s, const RecordView& all)
{
    const size_t counts[3] = {all.position_count, all.uv_count, all.normal_count};
    for (int kind = 0; kind < 3; ++kind)
        if (s.m.faces > 0 && (s.m.lowest[kind] < 1 || static_cast<size_t>(s.m.highest[kind]) > counts[kind]))
            return false;
    return true;
}

// A range's second reading: its runs of faces, each read again from where it begins,
// the faces placed with the whole file's records (written into `corners` when it has
// arrays, else only checked); `first_face` is the count of faces before the range.
void place_span(ObjText& t, std::FILE* file, Span& s, uint64_t first_face, const RecordView& all,
                const CornerArrays& corners)
{
    ObjModel m;
    m.face_use = FaceUse::Place;
    m.all_records = all;
    m.placed = corners;
    for (size_t r = 0; r < s.m.runs.size(); ++r) {
        const FaceRun& run = s.m.runs[r];
        if (r == 0)
            read_from(t, file, run.begin, run.end);
        else
            move_to(t, run.begin, run.end);
        m.faces = first_face + run.first_face;
        const Step step = read_records(t, m);
        s.astray = s.astray || step != Step::Finished || m.faces != first_face + run.first_face + run.count;
    }
    s.astray = s.astray || !m.positions.empty() || !m.uvs.empty() || !m.normals.empty();
    s.unplaced = m.unplaced;
    std::copy(m.unplaced_index, m.unplaced_index + 9, s.unplaced_index);
    note_end(t, s);
}

// The whole file's records, from the ranges' (given back once copied).
struct AllRecords {
    std::unique_ptr<vec3[]> positions;
    std::unique_ptr<vec2[]> uvs;
    std::unique_ptr<vec3[]> normals;
    RecordView view = {};
};

template <typename T>
void move_records(std::vector<T>& from, T* to)
{
    std::copy(from.begin(), from.end(), to);
    give_back(from.data(), from.data() + from.capacity());
    std::vector<T>().swap(from);
}

// Counts of the spans before each one, and of them all: positions, texture
// coordinates, normals and faces.
struct Bases {
    std::vector<size_t> positions, uvs, normals;
    std::vector<uint64_t> faces;
};

Bases bases_of(const std::vector<Span>& spans, size_t count)
{
    Bases b;
    b.positions = b.uvs = b.normals = std::vector<size_t>(count + 1, 0);
    b.faces.assign(count + 1, 0);
    for (size_t k = 0; k < count; ++k) {
        b.positions[k + 1] = b.positions[k] + spans[k].m.positions.size();
        b.uvs[k + 1] = b.uvs[k] + spans[k].m.uvs.size();
        b.normals[k + 1] = b.normals[k] + spans[k].m.normals.size();
        b.faces[k + 1] = b.faces[k] + spans[k].m.faces;
    }
    return b;
}

// The records of every span, into arrays of the file's that the threads touch first.
AllRecords gather_records(std::vector<Span>& spans, const Bases& b, size_t threads)
{
    const size_t count = spans.size();
    AllRecords all;
    all.positions.reset(new vec3[b.positions[count]]);
    all.uvs.reset(new vec2[b.uvs[count]]);
    all.normals.reset(new vec3[b.normals[count]]);
    in_parallel(count, threads, [&](size_t k, size_t) {
        move_records(spans[k].m.positions, all.positions.get() + b.positions[k]);
        move_records(spans[k].m.uvs, all.uvs.get() + b.uvs[k]);
        move_records(spans[k].m.normals, all.normals.get() + b.normals[k]);
    });
    all.view = {all.positions.get(), b.positions[count], all.uvs.get(),
                b.uvs[count],        all.normals.get(),  b.normals[count]};
    return all;
}

// The first span with a face that names a record the file does not have, its faces
// read again to find it; none (spans.size()) when the file changed since the bounds
// were taken.
size_t find_unplaced(std::vector<ObjText>& texts, std::FILE* file, std::vector<Span>& spans, const Bases& b,
                     const AllRecords& all)
{
    in_parallel(spans.size(), texts.size(), [&](size_t k, size_t thread) {
        if (!within(spans[k], all.view))
            place_span(texts[thread], file, spans[k], b.faces[k], all.view, CornerArrays());
    });
    size_t k = 0;
    while (k < spans.size() && spans[k].unplaced == UINT64_MAX)
        ++k;
    return k;
}

// The corner arrays' room, reserved for the corners that the file seems to hold before
// its ranges are read, and its pages touched by the threads between the ranges' first
// readings, a stretch a job: the system's clearing of new pages is then shared out and
// spread over the reading. Made at the file's count of corners once it is known: what
// is beyond the room touched then is touched by the threads, the arrays are zeroed
// (pages already in memory take a fraction of a first touch), and the pages touched
// beyond the count are given back.
struct CornerRoom {
    ObjModel m;           // its corner arrays
    size_t capacity = 0;  // corners each array has room for
    size_t touched = 0;   // corners whose pages are touched, or are to be by the stretches
    static constexpr size_t kStretch = size_t(1) << 17;  // corners a job touches
    size_t stretches() const { return (touched + kStretch - 1) / kStretch; }
};

// Touches the pages of corners [from, to) of each array (not yet made: raw room,
// storage the allocator gave the vector). Built with AddressSanitizer, libc++'s and
// MSVC's vectors mark their room as not to be touched and stop a write there, so the
// pages then come with the arrays' resize, on one thread (MADV_POPULATE_WRITE on
// several threads at once took five times memset's time on Linux 7.3).
void touch_corners(CornerRoom& room, size_t from, size_t to)
{
#if defined(SPOTSCENE_ADDRESS_SANITIZER)
    (void)room, (void)from, (void)to;
#else
    std::memset(static_cast<void*>(room.m.corner_positions.data() + from), 0, (to - from) * sizeof(vec4));
    std::memset(static_cast<void*>(room.m.corner_uvs.data() + from), 0, (to - from) * sizeof(vec2));
    std::memset(static_cast<void*>(room.m.corner_normals.data() + from), 0, (to - from) * sizeof(vec3));
#endif
}

void touch_stretch(CornerRoom& room, size_t j)
{
    const size_t from = j * CornerRoom::kStretch;
    touch_corners(room, from, std::min(room.touched, from + CornerRoom::kStretch));
}

// Room for about the corners that `estimate` says, nine tenths of it to be touched
// (the estimate has a margin).
void reserve_corners(CornerRoom& room, const LineEstimate& estimate)
{
    const size_t corners = 3 * estimate.faces;
    try_reserve(room.m.corner_positions, corners);
    try_reserve(room.m.corner_uvs, corners);
    try_reserve(room.m.corner_normals, corners);
    room.capacity =
        std::min({room.m.corner_positions.capacity(), room.m.corner_uvs.capacity(), room.m.corner_normals.capacity()});
    room.touched = room.capacity / 10 * 9;
}

template <typename T>
void give_back_beyond(std::vector<T>& v, size_t touched)
{
    if (touched > v.size())
        give_back(v.data() + v.size(), v.data() + touched);
}

// The corner arrays made at `corners` corners.
void make_corners(CornerRoom& room, size_t corners, size_t threads)
{
    ObjModel& m = room.m;
    if (corners > room.capacity) {  // the estimate fell short: room made anew
        ++counters->rooms_made_anew;
        std::vector<vec4>().swap(m.corner_positions);
        std::vector<vec2>().swap(m.corner_uvs);
        std::vector<vec3>().swap(m.corner_normals);
        m.corner_positions.reserve(corners);
        m.corner_uvs.reserve(corners);
        m.corner_normals.reserve(corners);
        room.capacity = corners;
        room.touched = 0;
    }
    const size_t from = std::min(room.touched, corners);
    in_parallel((corners - from + CornerRoom::kStretch - 1) / CornerRoom::kStretch, threads, [&](size_t j, size_t) {
        const size_t at = from + j * CornerRoom::kStretch;
        touch_corners(room, at, std::min(corners, at + CornerRoom::kStretch));
    });
    m.corner_positions.resize(corners);
    m.corner_uvs.resize(corners);
    m.corner_normals.resize(corners);
    give_back_beyond(m.corner_positions, room.touched);
    give_back_beyond(m.corner_uvs, room.touched);
    give_back_beyond(m.corner_normals, room.touched);
}

// Seconds since the last lap, into a step's time.
struct Laps {
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    void lap(double& step)
    {
        const auto now = std::chrono::steady_clock::now();
        step = std::chrono::duration<double>(now - last).count();
        last = now;
    }
};

// The ranges' first readings, each range's job followed by its share of the stretches
// of the corners' room to touch; `texts` holds each thread's buffer.
void read_ranges(std::FILE* file, uint64_t size, const std::vector<uint64_t>& starts, std::vector<Span>& spans,
                 std::vector<ObjText>& texts, CornerRoom& room)
{
    const size_t ranges = spans.size(), stretches = room.stretches();
    std::vector<size_t> jobs;  // a range k as k, a stretch j as ranges + j
    for (size_t k = 0, j = 0; k < ranges; ++k) {
        jobs.push_back(k);
        for (; j < (k + 1) * stretches / ranges; ++j)
            jobs.push_back(ranges + j);
    }
    in_parallel(jobs.size(), texts.size(), [&](size_t job, size_t thread) {
        const size_t k = jobs[job];
        if (k >= ranges)
            touch_stretch(room, k - ranges);
        else
            read_span(texts[thread], file, starts[k], k + 1 < starts.size() ? starts[k + 1] : UINT64_MAX, size,
                      spans[k]);
    });
}

// The corner arrays made at the file's count of corners, and each range's written.
void place_corners(std::FILE* file, std::vector<Span>& spans, const Bases& b, const AllRecords& all,
                   std::vector<ObjText>& texts, CornerRoom& room, obj_reader_internal::RangeTimes& times, Laps& laps)
{
    make_corners(room, 3 * static_cast<size_t>(b.faces[spans.size()]), texts.size());
    laps.lap(times.room);
    ObjModel& m = room.m;
    const CornerArrays placed = {m.corner_positions.data(), m.corner_uvs.data(), m.corner_normals.data()};
    in_parallel(spans.size(), texts.size(), [&](size_t k, size_t thread) {
        place_span(texts[thread], file, spans[k], b.faces[k], all.view, placed);
    });
    laps.lap(times.corners);
}

bool read_in_ranges(std::FILE* file, const char* name, const FileState& before, size_t threads,
                    std::vector<vec4>& out_vertices, std::vector<vec2>& out_uvs, std::vector<vec3>& out_normals)
{
    obj_reader_internal::RangeTimes& times = obj_reader_internal::range_times;
    times = {};
    Laps laps;
    const uint64_t size = before.size;
    uint64_t range_bytes = sizes.range_bytes;
    if (range_bytes == 0)
        range_bytes = std::min(std::max(size / (threads * kRangesPerThread), kShortestRange), kLongestRange);
    Trouble trouble;
    const std::vector<uint64_t> starts = range_starts(file, size, range_bytes, trouble.failed);
    std::vector<Span> spans(starts.size());
    std::vector<ObjText> texts(threads);  // each thread's buffer
    counters->ranges += spans.size();
    CornerRoom room;
    reserve_corners(room, estimate_lines(file, size, true));
    laps.lap(times.starts);
    read_ranges(file, size, starts, spans, texts, room);
    laps.lap(times.ranges);
    spans.resize(put_together(texts[0], file, starts, spans, trouble, size));
    laps.lap(times.together);
    const auto changed = [&] {
        return trouble.failed || trouble.ended_elsewhere || trouble.astray || !(state_of(file) == before);
    };
    if (changed()) {
        print_obj_read_error(name);
        return false;
    }
    if (spans.back().step == Step::Refused) {
        print_obj_cannot_parse();
        return false;
    }
    const Bases b = bases_of(spans, spans.size());
    const AllRecords all = gather_records(spans, b, threads);
    laps.lap(times.records);
    if (!std::all_of(spans.begin(), spans.end(), [&](const Span& s) { return within(s, all.view); })) {
        const size_t k = find_unplaced(texts, file, spans, b, all);
        for (const Span& s : spans)
            note_trouble(trouble, s, size);
        if (k == spans.size() || changed())
            print_obj_read_error(name);
        else
            print_obj_index_out_of_range(static_cast<size_t>(spans[k].unplaced + 1), name, spans[k].unplaced_index);
        return false;
    }
    if (b.faces[spans.size()] > 0)
        place_corners(file, spans, b, all, texts, room, times, laps);
    for (const Span& s : spans) {
        note_trouble(trouble, s, size);
        trouble.astray = trouble.astray || s.unplaced != UINT64_MAX;
    }
    if (changed()) {
        print_obj_read_error(name);
        return false;
    }
    hand_over_corners(room.m, out_vertices, out_uvs, out_normals);
    laps.lap(times.hand_over);
    return true;
}

bool read_model(std::FILE* file, const char* name, std::vector<vec4>& out_vertices, std::vector<vec2>& out_uvs,
                std::vector<vec3>& out_normals)
{
    reads_so_far = counters->reads;
    const FileState before = state_of(file);
    const long start = before.regular ? std::ftell(file) : 0;
    // (Only where a file can be read by offset is its size known: elsewhere none is regular.)
    if (before.regular && start == 0 && before.size > 0 && before.size >= sizes.parallel_from) {
        const size_t threads = reading_threads();
        try {
            if (threads > 1 || sizes.range_bytes > 0)
                return read_in_ranges(file, name, before, threads, out_vertices, out_uvs, out_normals);
        } catch (const std::bad_alloc&) {
            // Several threads hold more at once than one (each its stack and its ranges'
            // records): the file is read again on one, from its start.
            std::clearerr(file);
            if (std::fseek(file, 0, SEEK_SET) != 0)
                throw;
        }
    }
    return read_in_order(file, name, before, start, out_vertices, out_uvs, out_normals);
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Entry points
//-----------------------------------------------------------------------------

unsigned obj_read_threads = 0;

bool loadOBJ(const char* path, std::vector<vec4>& out_vertices, std::vector<vec2>& out_uvs,
             std::vector<vec3>& out_normals)
{
    // Binary mode: line ends reach the scanner as they are, and CR is white space to it.
    return read_obj_file(path, "rb", readOBJ, out_vertices, out_uvs, out_normals);
}

bool readOBJ(std::FILE* file, const char* name, std::vector<vec4>& out_vertices, std::vector<vec2>& out_uvs,
             std::vector<vec3>& out_normals)
{
    try {
        return read_model(file, name, out_vertices, out_uvs, out_normals);
    } catch (const std::bad_alloc&) {
        print_obj_out_of_memory(name);
        return false;
    }
}
