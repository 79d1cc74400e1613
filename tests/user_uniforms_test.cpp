// Your own uniforms' start values, their controls' kind and the contract's word on them
// (user_uniforms.h): a table of declarations as learners write them.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "shader_contract.h"
#include "user_uniforms.h"

namespace {

struct StartCase {
    const char* name;
    const char* type;
    const char* uniform;      // its name
    const char* declaration;  // its line of the source
    const char* start;        // value_text of its start
    bool colour;
};

const StartCase kStarts[] = {
    // 0 unless said otherwise.
    {"plain_float", "float", "rimWidth", "uniform float rimWidth;", "0", false},
    {"plain_int", "int", "steps", "uniform int steps;", "0", false},
    {"plain_bool", "bool", "glow", "uniform bool glow;", "false", false},
    // 1 for a factor, whose 0 would switch the idea off.
    {"power", "float", "rimPower", "uniform float rimPower;", "1", false},
    {"strength_in_capitals", "vec3", "GlowStrength", "uniform vec3 GlowStrength;", "(1, 1, 1)", false},
    {"scale", "vec2", "uv_scale", "uniform vec2 uv_scale;", "(1, 1)", false},
    {"intensity_int", "int", "intensityLevels", "uniform int intensityLevels;", "1", false},
    // A default in a comment, over the name's.
    {"commented", "float", "rimPower", "uniform float rimPower; // = 2.5", "2.5", false},
    {"commented_tight", "float", "a", "uniform float a;//=-0.25 (in units)", "-0.25", false},
    {"commented_each", "vec3", "tint", "uniform vec3 tint; // = 1, 0.5, 0", "(1, 0.5, 0)", false},
    {"commented_one_for_all", "vec4", "rimColour", "uniform vec4 rimColour; // = 0.5", "(0.5, 0.5, 0.5, 0.5)", true},
    {"commented_spaces", "vec2", "offset", "uniform vec2 offset;   //   =   3   4", "(3, 4)", false},
    {"commented_bool", "bool", "glow", "uniform bool glow; // = true", "true", false},
    {"commented_int", "int", "steps", "uniform int steps; // = 12", "12", false},
    // A comment that is not a default, or one that does not fit, leaves the name's.
    {"comment_not_a_default", "float", "rimPower", "uniform float rimPower; // the rim's sharpness", "1", false},
    {"too_few_numbers", "vec3", "tint", "uniform vec3 tint; // = 1, 0", "(0, 0, 0)", false},
    {"fraction_for_an_int", "int", "steps", "uniform int steps; // = 2.5", "0", false},
    {"two_for_a_bool", "bool", "glow", "uniform bool glow; // = 2", "false", false},
    {"no_declaration_found", "float", "rimPower", "", "1", false},
    // A colour picker for a vec3 or vec4 named so.
    {"colour_vec3", "vec3", "rimColour", "uniform vec3 rimColour;", "(0, 0, 0)", true},
    {"color_vec4", "vec4", "baseColor", "uniform vec4 baseColor;", "(0, 0, 0, 0)", true},
    {"colour_but_a_float", "float", "colourMix", "uniform float colourMix;", "0", false},
};

class Start : public ::testing::TestWithParam<StartCase> {};

TEST_P(Start, IsTheCommentsTheNamesOrZero)
{
    const StartCase& c = GetParam();
    UserUniform u{c.uniform, uniform_type_named(c.type), {9, 9, 9, 9}, {9, 9, 9, 9}, false};
    ASSERT_NE(u.type, nullptr);
    set_start(u, c.declaration);
    EXPECT_EQ(value_text(u), c.start);
    EXPECT_EQ(is_colour(u), c.colour);
    // The other numbers are 0, so that kept values compare alike.
    for (int k = u.type->count; k < 4; ++k)
        EXPECT_TRUE(u.numbers[k] == 0.0f && u.wholes[k] == 0) << k;
}

INSTANTIATE_TEST_SUITE_P(YourUniforms, Start, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<StartCase>& row) { return std::string(row.param.name); });

TEST(YourUniformTypes, AreTheGlslTypesWithAControl)
{
    EXPECT_EQ(uniform_type_names(), "float, vec2, vec3, vec4, int, bool");
    EXPECT_EQ(uniform_type_of(GL_FLOAT_VEC3), uniform_type_named("vec3"));
    for (const GLenum none :
         {GLenum(GL_FLOAT_MAT4), GLenum(GL_SAMPLER_2D), GLenum(GL_INT_VEC2), GLenum(GL_UNSIGNED_INT)})
        EXPECT_EQ(uniform_type_of(none), nullptr) << none;
    EXPECT_EQ(uniform_type_named("mat4"), nullptr);
}

// The contract's warning on a uniform of yours becomes a note with its value, after
// the errors and warnings; a warning on another name (one without a control: an array,
// a sampler) stays one.
TEST(YourUniformsInTheContract, AreNotedWithTheirValue)
{
    std::vector<ContractFinding> findings = {
        {ContractGrade::Warning, "uniform tint is never set by the viewer, so it is 0", ContractKind::Uniform, "tint",
         1, 50},
        {ContractGrade::Warning, "uniform weights is never set by the viewer, so it is 0", ContractKind::Uniform,
         "weights", 1, 51},
        {ContractGrade::Note, "uniform EyePosition is not used (or not declared)", ContractKind::Uniform, "EyePosition",
         -1, 0},
        {ContractGrade::Warning, "attribute tint is never fed by the viewer", ContractKind::Attribute, "tint", 0, 3},
    };
    UserUniform tint{"tint", uniform_type_named("vec3"), {1.0f, 0.5f, 0.0f, 0.0f}, {}, false};
    note_your_uniforms(findings, {tint});
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_EQ(findings[0].text, "uniform weights is never set by the viewer, so it is 0");
    EXPECT_EQ(findings[1].grade, ContractGrade::Warning);
    EXPECT_EQ(findings[1].kind, ContractKind::Attribute);
    EXPECT_EQ(findings[2].grade, ContractGrade::Note);
    EXPECT_EQ(findings[2].text, "uniform tint is yours: the panel's Your uniforms tab sets it (now (1, 0.5, 0))");
    EXPECT_EQ(findings[2].line, 50);
    EXPECT_EQ(findings[3].name, "EyePosition");
}

}  // namespace
