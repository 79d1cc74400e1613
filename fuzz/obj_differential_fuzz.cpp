// libFuzzer target: the OBJ reader against the word-by-word reading with the C
// library's scan functions, on the same bytes, both from a memory stream and from a
// file (its arrays sized from samples, however small). They must agree on the result,
// on the three arrays bit for bit and on every message. Inputs of odd length are read
// with small sizes of reading, so that short inputs cross every refill boundary,
// every third input with an estimate that falls short, so that the corner arrays grow,
// and half the files cut into ranges of a few bytes read on several threads, so that
// every kind of record meets a range's boundary (reading_sizes.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "obj_reader.h"
#include "obj_reading.h"
#include "reading_sizes.h"
#include "reference_obj_reader.h"
#include "scratch_file.h"

namespace {

// This process's own file for the reading by path.
const std::string& scratch_path()
{
    static const ScratchFile file{scratch_file_path("obj-fuzz", ".obj")};
    return file.path;
}

void expect_same(const ObjReading& fast, const ObjReading& plain, const char* how)
{
    if (same_reading(fast, plain))
        return;
    std::fprintf(stderr, "readers disagree (%s)\nreader: %d %zu %s\nscan functions: %d %zu %s\n", how, fast.ok,
                 fast.positions.size(), fast.messages.c_str(), plain.ok, plain.positions.size(),
                 plain.messages.c_str());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;  // a memory stream needs at least one byte; the tests cover the empty file
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = scratch_path();
    choose_reading_sizes(size);

    ObjReading plain = read_stream_with(scanOBJStream, bytes, path.c_str());
    expect_same(read_stream_with(readOBJ, bytes, path.c_str()), plain, "memory stream");

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, size, out) != size || std::fclose(out) != 0)
        std::abort();
    plain.messages = "Loading OBJ file " + path + "...\n" + plain.messages;
    expect_same(read_with(loadOBJ, path), plain, "file");
    return 0;
}
