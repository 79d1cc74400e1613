// The panel's notes on values the shipped shader meets with an operation GLSL leaves
// undefined (value_notes.h): each note on its field, for the values that call for it
// and no others, and none for the scene's own lights and materials.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "lights.h"
#include "records.h"
#include "scene.h"
#include "value_notes.h"

namespace {

// The notes on every field of `record`, by field name, space-separated.
std::string noted_fields(const RecordTable& table, const void* record)
{
    std::string noted;
    for (int i = 0; i < table.field_count; ++i)
        if (value_note(table, table.fields[i], record))
            noted += std::string(noted.empty() ? "" : " ") + table.fields[i].name;
    return noted;
}

TEST(ValueNotes, NoneForTheScenesOwnValues)
{
    for (const LightProperties& light : scene_lights())
        EXPECT_EQ(noted_fields(light_table, &light), "");
    for (const MaterialProperties& material : scene_materials())
        EXPECT_EQ(noted_fields(material_table, &material), "");
}

struct MaterialCase {
    const char* name;
    float shininess;
    const char* noted;
};

const MaterialCase kMaterials[] = {
    {"shininess_0", 0.0f, "shininess"},
    {"shininess_a_little_above_0", 1e-6f, ""},
    {"shininess_1", 1.0f, ""},
};

class MaterialNote : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialNote, IsOnItsFieldAlone)
{
    MaterialProperties wood = scene_materials()[Wood];
    wood.shininess = GetParam().shininess;
    EXPECT_EQ(noted_fields(material_table, &wood), GetParam().noted);
}

INSTANTIATE_TEST_SUITE_P(Notes, MaterialNote, ::testing::ValuesIn(kMaterials),
                         [](const ::testing::TestParamInfo<MaterialCase>& row) { return row.param.name; });

struct LightCase {
    const char* name;
    GLint type;
    vec4 direction;
    float cutoff;
    const char* noted;
};

const LightCase kLights[] = {
    {"spot_with_no_direction", SpotLight, vec4(0.0f), 20.0f, "direction"},
    {"spot_with_a_tiny_direction", SpotLight, vec4(0.0f, -1e-30f, 0.0f, 0.0f), 20.0f, ""},
    {"spot_with_no_direction_but_w", SpotLight, vec4(0.0f, 0.0f, 0.0f, 1.0f), 20.0f, "direction"},
    {"point_with_no_direction", PointLight, vec4(0.0f), 0.0f, ""},  // lighting.frag reads none
    {"spot_cut_off_90", SpotLight, vec4(0.0f, -1.0f, 0.0f, 0.0f), 90.0f, "spotCutoff"},
    {"spot_cut_off_just_below_90", SpotLight, vec4(0.0f, -1.0f, 0.0f, 0.0f), 89.9f, ""},
    {"point_cut_off_90", PointLight, vec4(0.0f), 90.0f, ""},
    {"spot_with_both", SpotLight, vec4(0.0f), 90.0f, "direction spotCutoff"},
};

class LightNote : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightNote, IsOnItsFieldAlone)
{
    LightProperties light = scene_lights()[1];
    light.type = GetParam().type;
    light.direction = GetParam().direction;
    light.spotCutoff = GetParam().cutoff;
    EXPECT_EQ(noted_fields(light_table, &light), GetParam().noted);
}

INSTANTIATE_TEST_SUITE_P(Notes, LightNote, ::testing::ValuesIn(kLights),
                         [](const ::testing::TestParamInfo<LightCase>& row) { return row.param.name; });

}  // namespace
