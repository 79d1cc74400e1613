// libFuzzer target: the OBJ reader on any bytes, from a memory stream. Its three
// arrays always have one length, and a refused model leaves them empty. Inputs of odd
// length are read with small sizes of reading.
#include <cstddef>
#include <cstdint>
#include <string>

#include "obj_reader.h"
#include "obj_reader_internal.h"
#include "obj_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;  // a memory stream needs at least one byte
    obj_reader_internal::sizes = obj_reader_internal::Sizes{};
    obj_reader_internal::sizes.smallest_sampled = 0;  // every file's arrays sized from samples
    if (size % 2 == 1)
        obj_reader_internal::sizes = {16, 64, 32, 0};
    if (size % 3 == 0)
        obj_reader_internal::sizes.estimate_share = 0.0;  // an estimate that falls short: the corners grow
    const ObjReading r = read_stream_with(readOBJ, std::string(reinterpret_cast<const char*>(data), size), "fuzz.obj");
    if (r.positions.size() != r.uvs.size() || r.uvs.size() != r.normals.size() || (!r.ok && !r.positions.empty()))
        __builtin_trap();
    return 0;
}
