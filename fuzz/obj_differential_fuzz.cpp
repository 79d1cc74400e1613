// libFuzzer target: the OBJ reader against the word-by-word reading with the C
// library's scan functions, on the same bytes. They must agree on the result, on the
// three arrays bit for bit and on every message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "obj_reader.h"
#include "obj_reading.h"
#include "reference_obj_reader.h"
#include "stdout_capture.h"

namespace {

template <typename Reader>
ObjReading read_with(Reader reader, const uint8_t* data, size_t size)
{
    ObjReading r;
    const StdoutCapture capture;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    r.ok = reader(file, "fuzz.obj", r.positions, r.uvs, r.normals);
    std::fclose(file);
    r.messages = capture.text();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;  // a memory stream needs at least one byte; the tests cover the empty file
    const ObjReading fast = read_with(readOBJ, data, size);
    const ObjReading plain = read_with(scanOBJStream, data, size);
    if (!same_reading(fast, plain)) {
        std::fprintf(stderr, "readers disagree\nfast:  %d %zu %s\nplain: %d %zu %s\n", fast.ok,
                     fast.positions.size(), fast.messages.c_str(), plain.ok, plain.positions.size(),
                     plain.messages.c_str());
        __builtin_trap();
    }
    return 0;
}
