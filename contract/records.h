// The light and material records as the shaders' std140 blocks receive them, byte for
// byte, and the one table of their fields: what each member holds, its range and its
// unit. The viewer's Lights and Materials hold the records; the contract grades the
// shaders' blocks by the table, and the lab's presets, Copy as C++ and panel read and
// write the records through it, so that a new field is one member and one row. No GL
// calls, only the GL's types.
//
// Sections: the records; the table of their fields; reading and keeping to the table.
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <glm/glm.hpp>
#include <limits>

// ---- The records ----

// A light record's type, as lighting.frag tells the kinds apart (its PointLight and
// SpotLight constants hold the same values).
enum LightType : GLint { PointLight = 2, SpotLight = 3 };

// One element of the std140 "LightBuffer" array; the padding is written out so the
// record goes to the GL byte for byte.
struct LightProperties {
    GLint type;  // a LightType
    GLfloat pad1[3];
    glm::vec4 ambient;
    glm::vec4 diffuse;
    glm::vec4 specular;
    glm::vec4 position;   // world coordinates, w = 1
    glm::vec4 direction;  // world coordinates, w = 0; zero for a point light
    GLfloat spotCutoff;   // degrees: half-angle of the cone
    GLfloat spotExponent;
    GLfloat pad2[2];
};

// One element of the std140 "MaterialBuffer" array.
struct MaterialProperties {
    glm::vec4 ambient;
    glm::vec4 diffuse;
    glm::vec4 specular;
    GLfloat shininess;
    GLfloat pad[3];
};

static_assert(sizeof(LightProperties) == 112, "std140 light stride");
static_assert(offsetof(LightProperties, ambient) == 16, "std140 light layout");
static_assert(offsetof(LightProperties, diffuse) == 32, "std140 light layout");
static_assert(offsetof(LightProperties, specular) == 48, "std140 light layout");
static_assert(offsetof(LightProperties, position) == 64, "std140 light layout");
static_assert(offsetof(LightProperties, direction) == 80, "std140 light layout");
static_assert(offsetof(LightProperties, spotCutoff) == 96, "std140 light layout");
static_assert(offsetof(LightProperties, spotExponent) == 100, "std140 light layout");
static_assert(sizeof(MaterialProperties) == 64, "std140 material stride");
static_assert(offsetof(MaterialProperties, diffuse) == 16, "std140 material layout");
static_assert(offsetof(MaterialProperties, specular) == 32, "std140 material layout");
static_assert(offsetof(MaterialProperties, shininess) == 48, "std140 material layout");

// The viewer makes four lights and four materials; the shaders' blocks hold that many
// records.
constexpr GLint kLightRecords = 4;
constexpr GLint kMaterialRecords = 4;

// ---- The table of their fields ----

// What a field holds; each reader of the table treats the kinds in its own way.
enum class FieldKind {
    LightType,  // one GLint, a LightType
    Number,     // one float
    Colour,     // a vec4: red, green, blue and alpha, each 0 to 1
    Point,      // a vec4: a position, w = 1
    Direction,  // a vec4: a direction, w = 0
};

// The end of a range that has none: any finite number.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// One member of a record that the shaders read, a preset gives, Copy as C++ writes and
// the panel edits; the padding between members is none of these.
struct RecordField {
    const char* name;    // the member's: in the record, the shaders' structures and presets
    const char* label;   // the panel's word for it
    std::size_t offset;  // bytes from the start of the record
    FieldKind kind;
    int count;         // numbers in it: 1, or 4 for a vec4
    float low, high;   // every number's range (a LightType's too); -kNoLimit, kNoLimit: any finite number
    float step;        // the panel's change per pixel dragged; 0 where it offers a slider or a widget of its own
    const char* unit;  // what a number counts, as the panel writes it after one ("deg"); "" for none
    bool spot_only;    // means something for a spot light only (a point light's is 0)
};

// A record type as the table's readers walk it.
struct RecordTable {
    const char* type;           // the C++ name, as Copy as C++ writes it
    std::size_t size;           // bytes of one record, padding included
    const RecordField* fields;  // in the order of their offsets
    int field_count;
};

constexpr RecordField record_field(const char* name, std::size_t offset, std::size_t bytes, const char* label,
                                   FieldKind kind, float low, float high, float step, const char* unit, bool spot_only)
{
    return {name, label, offset, kind, static_cast<int>(bytes / 4), low, high, step, unit, spot_only};
}
// A field of `Record` named as its member, at the member's offset, with as many numbers
// as the member holds 4-byte values; the columns after the member are those of
// RecordField from `label` on.
#define RECORD_FIELD(Record, member, ...) \
    record_field(#member, offsetof(Record, member), sizeof(Record::member), __VA_ARGS__)

// A spot's cut-off is at most 90 degrees: a cone wider than a half-space is no spot.
inline constexpr RecordField light_fields[] = {
    RECORD_FIELD(LightProperties, type, "type", FieldKind::LightType, float(PointLight), float(SpotLight), 0.0f, "",
                 false),
    RECORD_FIELD(LightProperties, ambient, "ambient", FieldKind::Colour, 0.0f, 1.0f, 0.0f, "", false),
    RECORD_FIELD(LightProperties, diffuse, "diffuse", FieldKind::Colour, 0.0f, 1.0f, 0.0f, "", false),
    RECORD_FIELD(LightProperties, specular, "specular", FieldKind::Colour, 0.0f, 1.0f, 0.0f, "", false),
    RECORD_FIELD(LightProperties, position, "position", FieldKind::Point, -kNoLimit, kNoLimit, 0.05f, "units", false),
    RECORD_FIELD(LightProperties, direction, "direction", FieldKind::Direction, -kNoLimit, kNoLimit, 0.01f, "", true),
    RECORD_FIELD(LightProperties, spotCutoff, "cut-off", FieldKind::Number, 0.0f, 90.0f, 0.0f, "deg", true),
    RECORD_FIELD(LightProperties, spotExponent, "exponent", FieldKind::Number, 0.0f, kNoLimit, 0.1f, "", true),
};

inline constexpr RecordField material_fields[] = {
    RECORD_FIELD(MaterialProperties, ambient, "ambient", FieldKind::Colour, 0.0f, 1.0f, 0.0f, "", false),
    RECORD_FIELD(MaterialProperties, diffuse, "diffuse", FieldKind::Colour, 0.0f, 1.0f, 0.0f, "", false),
    RECORD_FIELD(MaterialProperties, specular, "specular", FieldKind::Colour, 0.0f, 1.0f, 0.0f, "", false),
    RECORD_FIELD(MaterialProperties, shininess, "shininess", FieldKind::Number, 0.0f, kNoLimit, 0.5f, "", false),
};
#undef RECORD_FIELD

inline constexpr RecordTable light_table = {"LightProperties", sizeof(LightProperties), light_fields,
                                            static_cast<int>(sizeof light_fields / sizeof light_fields[0])};
inline constexpr RecordTable material_table = {"MaterialProperties", sizeof(MaterialProperties), material_fields,
                                               static_cast<int>(sizeof material_fields / sizeof material_fields[0])};

// The numbers a kind holds.
constexpr int numbers_of(FieldKind kind) { return kind == FieldKind::LightType || kind == FieldKind::Number ? 1 : 4; }

// Each field holds what its kind says, after the one before it and inside the record,
// in a range that has numbers in it.
constexpr bool fields_fit(const RecordTable& table)
{
    std::size_t end = 0;
    for (int i = 0; i < table.field_count; ++i) {
        const RecordField& f = table.fields[i];
        if (f.count != numbers_of(f.kind) || f.offset < end || !(f.low <= f.high))
            return false;
        end = f.offset + 4 * static_cast<std::size_t>(f.count);
    }
    return end <= table.size;
}
static_assert(fields_fit(light_table), "the light fields describe LightProperties");
static_assert(fields_fit(material_table), "the material fields describe MaterialProperties");

// ---- Reading and keeping to the table ----

// Number k of field `f` of `record` (a LightType as a float), and setting it (a
// LightType from a whole float).
float field_value(const void* record, const RecordField& f, int k);
void set_field_value(void* record, const RecordField& f, int k, float value);

// `value` brought into the field's range and made finite: the nearer end for a number
// beyond it (FLT_MAX for no limit), and for NaN the number of the range nearest 0.
float clamped_to_field(const RecordField& f, float value);

// Every number of every field of `record` kept so; numbers in range are left as they
// are, to the bit.
void clamp_to_fields(void* record, const RecordTable& table);
