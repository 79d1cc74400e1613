// libFuzzer target: the OBJ reader on any bytes, from a memory stream. Its three
// arrays always have one length, and a refused model leaves them empty. Inputs of odd
// length are read with small sizes of reading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "obj_reader.h"
#include "obj_reading.h"
#include "reading_sizes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;  // a memory stream needs at least one byte
    choose_reading_sizes(size);
    const ObjReading r = read_stream_with(readOBJ, std::string(reinterpret_cast<const char*>(data), size), "fuzz.obj");
    if (r.positions.size() != r.uvs.size() || r.uvs.size() != r.normals.size() || (!r.ok && !r.positions.empty()))
        __builtin_trap();
    return 0;
}
