#include "records.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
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

float clamped_to_field(const RecordField& f, float value)
{
    const float low = std::max(f.low, -FLT_MAX), high = std::min(f.high, FLT_MAX);
    if (std::isnan(value))
        value = 0.0f;
    // max and min hand back their first argument when neither is less: -0 stays -0.
    return std::min(std::max(value, low), high);
}

void clamp_to_fields(void* record, const RecordTable& table)
{
    for (int i = 0; i < table.field_count; ++i) {
        const RecordField& f = table.fields[i];
        for (int k = 0; k < f.count; ++k) {
            const float value = field_value(record, f, k);
            const float kept = clamped_to_field(f, value);
            if (std::memcmp(&kept, &value, sizeof value) != 0)
                set_field_value(record, f, k, kept);
        }
    }
}
