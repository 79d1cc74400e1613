// check_shaders, run as a process on the shipped pair and on variants made from it
// by one text substitution each: the shipped pair passes, each broken variant gets
// its line and status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_files.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kVert = std::string(SOURCE_DIR) + "/lighting.vert";
const std::string kFrag = std::string(SOURCE_DIR) + "/lighting.frag";

struct Variant {
    const char* name;
    bool in_frag;      // the substitution is made in the fragment shader, else the vertex shader
    std::string from;  // every occurrence is replaced
    std::string to;
    std::vector<std::string> lines;  // standard output; {VERT} and {FRAG} stand for the files
    int status = 1;
};

const Variant kVariants[] = {
    {"renamed_uniform", true, "LightOn", "LightsOn",
     {"error: uniform LightsOn is never set; did you mean LightOn?"}},
    {"renamed_attribute", false, "vNormal", "vNorm",
     {"error: attribute vNorm is never fed; did you mean vNormal?"}},
    {"unused_uniform", true, "normalize(EyePosition)", "vec3(0.0, 0.0, 1.0)",
     {"note: uniform EyePosition is not used (or not declared): the highlights do not follow the camera",
      "{VERT} and {FRAG} meet the viewer's shader contract, with the warnings and notes above"},
     0},
    {"wrong_type", false, "uniform mat4 normal_matrix", "uniform mat3 normal_matrix",
     {"error: uniform normal_matrix is mat3, the viewer sends mat4: the normals do not turn with the objects"}},
    {"short_light_on", true, "uniform int LightOn[MaxLights]", "uniform int LightOn[2]",
     {"error: uniform LightOn has 2 elements, the viewer sends 4 (one per light): the keys of lights 2 to 3 do nothing"}},
    {"no_std140", true, "layout(std140) uniform MaterialBuffer", "uniform MaterialBuffer",
     {"error: block MaterialBuffer is declared shared, not layout(std140): its byte layout is then up to the driver, and "
      "the viewer sends std140 records"}},
    {"std140_in_a_comment", true, "layout(std140) uniform MaterialBuffer", "/* layout(std140) */ uniform MaterialBuffer",
     {"error: block MaterialBuffer is declared shared, not layout(std140): its byte layout is then up to the driver, and "
      "the viewer sends std140 records"}},
    {"packed", true, "layout(std140) uniform LightBuffer", "layout(packed) uniform LightBuffer",
     {"error: block LightBuffer is declared packed, not layout(std140): its byte layout is then up to the driver, and "
      "the viewer sends std140 records"}},
    {"std140_by_default", true, "layout(std140) uniform MaterialBuffer", "layout(std140) uniform;\nuniform MaterialBuffer",
     {"{VERT} and {FRAG} meet the viewer's shader contract: every name, type and block layout it uses is in place"}, 0},
    {"members_reordered", true, "    vec4 ambient;\n    vec4 diffuse;\n    vec4 specular;\n    vec4 position;",
     "    vec4 diffuse;\n    vec4 ambient;\n    vec4 specular;\n    vec4 position;",
     {"error: block LightBuffer: member diffuse is at byte 16 of a record, where the viewer puts ambient (vec4): members "
      "reordered",
      "error: block LightBuffer: member ambient is at byte 32 of a record, where the viewer puts diffuse (vec4): members "
      "reordered"}},
    {"member_type", true, "float shininess;", "int shininess;",
     {"error: block MaterialBuffer: member shininess is int at byte 48 of a record, where the viewer puts shininess "
      "(float): the materials do not reach the shaders"}},
    {"too_many_lights", true, "const int MaxLights = 4;", "const int MaxLights = 8;",
     {"error: block LightBuffer is 896 bytes, the viewer sends 448 (4 records of 112): the lights' colours and places do "
      "not reach the shaders"}},
    {"renamed_block", true, "MaterialBuffer", "Materials",
     {"error: block Materials is never bound; did you mean MaterialBuffer?"}},
    {"syntax_error", false, "world_position = world.xyz;", "world_position = world.xyz",
     {"error: {VERT} and {FRAG} do not compile or link (the log is above): the viewer would draw nothing"}},
};

std::string variant_name(const ::testing::TestParamInfo<Variant>& info) { return info.param.name; }

class ShaderVariant : public ::testing::TestWithParam<Variant> {
protected:
    std::string dir = make_temp_dir();
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(ShaderVariant, GetsItsLines)
{
    const Variant& v = GetParam();
    const std::string vert_text = read_file(kVert), frag_text = read_file(kFrag);
    const std::string& edited = v.in_frag ? frag_text : vert_text;
    ASSERT_NE(edited.find(v.from), std::string::npos) << "the shipped shader no longer has: " << v.from;
    const std::string vert = write_file(dir, "v.vert", v.in_frag ? vert_text : replace_all(vert_text, v.from, v.to));
    const std::string frag = write_file(dir, "v.frag", v.in_frag ? replace_all(frag_text, v.from, v.to) : frag_text);

    const ToolRun run = run_tool(CHECK_SHADERS, {vert, frag});
    EXPECT_EQ(run.status, v.status) << run.out << run.err;
    std::vector<std::string> expected;
    for (const std::string& line : v.lines)
        expected.push_back(replace_all(replace_all(line, "{VERT}", vert), "{FRAG}", frag));
    EXPECT_EQ(lines_of(run.out), expected);
    if (v.status == 0 || v.lines[0].find("do not compile or link") == std::string::npos)
        EXPECT_EQ(run.err, "");
    else  // the viewer's loader's own message and log
        EXPECT_EQ(run.err.rfind("Shader compilation failed:(" + vert + ") ", 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Variants, ShaderVariant, ::testing::ValuesIn(kVariants), variant_name);

TEST(ShippedShaders, Pass)
{
    const ToolRun run = run_tool(CHECK_SHADERS, {kVert, kFrag});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(lines_of(run.out), std::vector<std::string>{kVert + " and " + kFrag +
                                                           " meet the viewer's shader contract: every name, type and "
                                                           "block layout it uses is in place"});
    EXPECT_EQ(run.err, "");
}

TEST(ShippedShaders, MissingFileIsOneLine)
{
    const ToolRun run = run_tool(CHECK_SHADERS, {kVert, "missing.frag"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_of(run.out),
              std::vector<std::string>{"error: cannot read missing.frag: the viewer would run without shaders and draw nothing"});
}

// Without a display it runs itself under xvfb-run.
TEST(ShippedShaders, PassWithoutADisplay)
{
    const ToolRun run = run_tool(CHECK_SHADERS, {kVert, kFrag}, false);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(lines_of(run.out).size(), 1u) << run.out;
}

TEST(CheckShadersHelp, SaysHowToUseIt)
{
    const ToolRun run = run_tool(CHECK_SHADERS, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines_of(run.out).at(0), "usage: check_shaders VERT FRAG");
    EXPECT_EQ(run_tool(CHECK_SHADERS, {kVert}).status, 1);
}

}  // namespace
