#include "records.h"

#include <cstring>

namespace {

unsigned char* number_at(void* record, const RecordField& f, int k)
{
    return static_cast<unsigned char*>(record) + f.offset + 4 * static_cast<std::size_t>(k);
}

}  // namespace

float field_value(const void* record, const RecordField& f, int k)
{
    const unsigned char* at = number_at(const_cast<void*>(record), f, k);
    if (f.kind == FieldKind::LightType) {
        GLint whole = 0;
        std::memcpy(&whole, at, sizeof whole);
        return static_cast<float>(whole);
    }
    float number = 0.0f;
    std::memcpy(&number, at, sizeof number);
    return number;
}

void set_field_value(void* record, const RecordField& f, int k, float value)
{
    unsigned char* at = number_at(record, f, k);
    if (f.kind == FieldKind::LightType) {
        const GLint whole = static_cast<GLint>(value);
        std::memcpy(at, &whole, sizeof whole);
        return;
    }
    std::memcpy(at, &value, sizeof value);
}
