#include "value_notes.h"

#include <glm/glm.hpp>

#include <cstring>

namespace {

const LightProperties& light_of(const void* record) { return *static_cast<const LightProperties*>(record); }
const MaterialProperties& material_of(const void* record) { return *static_cast<const MaterialProperties*>(record); }
bool xyz_zero(const glm::vec4& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

struct ValueNote {
    const RecordTable* table;
    const char* field;
    bool (*applies)(const void* record);
    const char* text;
};

// lighting.frag: specular = pow(max(R.V, 0), shininess) wherever N.L > 0, and for a
// spot light s = pow(-L.D, spotExponent) where -L.D >= cos(spotCutoff), with D =
// normalize(direction). GLSL leaves pow(x, y) undefined for x < 0, and for x = 0 with
// y <= 0, and normalize undefined for a zero vector.
const ValueNote notes[] = {
    {&material_table, "shininess", [](const void* r) { return material_of(r).shininess == 0.0f; },
     "Shininess 0: where R.V <= 0 lighting.frag takes pow(0, 0), which GLSL leaves undefined (a face may wash out, "
     "with a seam where R.V changes sign)."},
    {&light_table, "direction",
     [](const void* r) { return light_of(r).type == SpotLight && xyz_zero(light_of(r).direction); },
     "A spot light's direction of (0, 0, 0): lighting.frag's normalize() of it is undefined in GLSL (NaN on most "
     "GPUs), so the cone lights nothing, or everything."},
    {&light_table, "spotCutoff",
     [](const void* r) { return light_of(r).type == SpotLight && light_of(r).spotCutoff >= 90.0f; },
     "A cut-off of 90 degrees: at the cone's edge, the plane through the light, -L.D is 0 or a little below "
     "(cos 90 in floats), and pow() of it is undefined in GLSL."},
};

}  // namespace

const char* value_note(const RecordTable& table, const RecordField& f, const void* record)
{
    for (const ValueNote& note : notes)
        if (note.table == &table && std::strcmp(note.field, f.name) == 0 && note.applies(record))
            return note.text;
    return nullptr;
}
