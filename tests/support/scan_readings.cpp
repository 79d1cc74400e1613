#include "scan_readings.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "temp_files.h"

namespace {

const char* const kPathMark = "<path>";

// FNV-1a over the arrays' sizes and bits.
struct Digest {
    uint64_t value = 14695981039346656037u;
    void add(const void* data, size_t size)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211u;
    }
    template <typename T>
    void add(const std::vector<T>& v)
    {
        const uint64_t size = v.size();
        add(&size, sizeof size);
        if (!v.empty())
            add(v.data(), v.size() * sizeof(T));
    }
};

RecordedReading record(const ObjReading& r, const std::string& path)
{
    Digest digest;
    digest.add(r.positions);
    digest.add(r.uvs);
    digest.add(r.normals);
    std::string messages = r.messages;
    for (size_t at = 0; !path.empty() && (at = messages.find(path, at)) != std::string::npos;
         at += std::strlen(kPathMark))
        messages.replace(at, path.size(), kPathMark);
    return {r.ok, r.positions.size(), digest.value, messages};
}

// Messages on one line: backslash, tab, newline and bytes outside printable ASCII escaped.
std::string escape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (u >= 0x20 && u < 0x7f)
            out += c;
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
    }
    return out;
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
        } else if (text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (text[i + 1] == 'x' && i + 3 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += text[++i];
        }
    }
    return out;
}

std::string describe(const RecordedReading& r)
{
    char head[96];
    std::snprintf(head, sizeof head, "ok %d, %zu corners, digest %016" PRIx64 ", messages \"", r.ok ? 1 : 0, r.corners,
                  r.digest);
    return head + escape(r.messages) + "\"";
}

}  // namespace

bool operator==(const RecordedReading& a, const RecordedReading& b)
{
    return a.ok == b.ok && a.corners == b.corners && a.digest == b.digest && a.messages == b.messages;
}

RecordedReadings readings_of(const std::vector<DifferentialInput>& inputs, ObjReader reader,
                             ObjStreamReader stream_reader)
{
    RecordedReadings readings;
    const TempDir dir;
    for (const DifferentialInput& input : inputs) {
        const std::string path = write_file(dir.path(), "input.obj", input.bytes);
        readings[input.name + " file"] = record(read_with(reader, path, 1), path);
        if (!input.bytes.empty())  // a memory stream holds at least one byte
            readings[input.name + " stream"] = record(read_stream_with(stream_reader, input.bytes, path.c_str()), path);
    }
    return readings;
}

std::string format_readings(const RecordedReadings& readings)
{
    std::string text;
    char fields[64];
    for (const auto& [key, r] : readings) {
        const size_t space = key.rfind(' ');
        std::snprintf(fields, sizeof fields, "\t%d\t%zu\t%016" PRIx64 "\t", r.ok ? 1 : 0, r.corners, r.digest);
        text += key.substr(0, space) + "\t" + key.substr(space + 1) + fields + escape(r.messages) + "\n";
    }
    return text;
}

RecordedReadings parse_readings(const std::string& text)
{
    RecordedReadings readings;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')  // a checkout that turned line ends into CRLF
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> field;
        for (size_t from = 0, tab; field.size() < 5; from = tab + 1) {
            tab = line.find('\t', from);
            if (tab == std::string::npos)
                break;
            field.push_back(line.substr(from, tab - from));
        }
        if (field.size() != 5 || (field[2] != "0" && field[2] != "1"))
            continue;
        size_t fields_end = 0;
        for (const std::string& f : field)
            fields_end += f.size() + 1;
        RecordedReading r;
        r.ok = field[2] == "1";
        char* end = nullptr;
        r.corners = std::strtoul(field[3].c_str(), &end, 10);
        if (field[3].empty() || *end)
            continue;
        r.digest = std::strtoull(field[4].c_str(), &end, 16);
        if (field[4].empty() || *end)
            continue;
        r.messages = unescape(line.substr(fields_end));
        readings[field[0] + " " + field[1]] = r;
    }
    return readings;
}

std::string differences(const RecordedReadings& got, const RecordedReadings& expected)
{
    std::string out;
    for (const auto& [key, want] : expected) {
        const auto found = got.find(key);
        if (found == got.end())
            out += key + ": not read\n";
        else if (!(found->second == want))
            out += key + ":\n  got      " + describe(found->second) + "\n  expected " + describe(want) + "\n";
    }
    for (const auto& [key, r] : got)
        if (!expected.count(key))
            out += key + ": no reading recorded for it, got " + describe(r) + "\n";
    return out;
}
