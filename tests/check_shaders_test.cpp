// check_shaders, run as a process on shader pairs: the shipped pair, the shipped pair
// broken by one text substitution, and the pairs of tests/learner_shaders/ written the
// ways learners write them, as they are or edited, and sources no driver is handed.
// Each pair must get its grade (the status) and exactly its lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "hostile_glsl.h"
#include "temp_files.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kVert = std::string(SOURCE_DIR) + "/lighting.vert";
const std::string kFrag = std::string(SOURCE_DIR) + "/lighting.frag";
const std::string kLearner = std::string(SOURCE_DIR) + "/tests/learner_shaders/";

// The last line of a pair without errors; {VERT} and {FRAG} stand for the files.
const std::string kMeets =
    "{VERT} and {FRAG} meet the viewer's shader contract: every name, type and block layout it uses is in place";
const std::string kMeetsWithFindings =
    "{VERT} and {FRAG} meet the viewer's shader contract, with the warnings and notes above";
const std::string kNotStd140 =
    ", not layout(std140): its byte layout is then up to the driver, and the viewer "
    "sends std140 records";
const std::string kVec3Padding =
    "std140 packs a float or int straight after a vec3, so put a float of padding "
    "after the vec3 (or make it a vec4)";

// What the notes for names left unused say.
const std::string kNoVNormal =
    "note: attribute vNormal is not used (or not declared): no normals reach the shaders, so the light cannot "
    "follow the surfaces";
const std::string kNoNormalMatrix =
    "note: uniform normal_matrix is not used (or not declared): the normals do not turn with the objects";
const std::string kNoLightBuffer =
    "note: block LightBuffer is not used (or not declared): the lights' colours and places do not reach the shaders";
const std::string kNoMaterialBuffer =
    "note: block MaterialBuffer is not used (or not declared): the materials do not reach the shaders";
const std::string kNoMaterial =
    "note: uniform Material is not used (or not declared): every object gets the same material";
const std::string kNoNumLights =
    "note: uniform NumLights is not used (or not declared): the shaders do not learn how many lights there are";
const std::string kNoLightOn = "note: uniform LightOn is not used (or not declared): the light keys 0 to 3 do nothing";
const std::string kNoEye =
    "note: uniform EyePosition is not used (or not declared): the highlights do not follow the camera";

struct Edit {
    bool in_frag;      // made in the fragment shader, else in the vertex shader
    std::string from;  // every occurrence is replaced
    std::string to;
};

struct Pair {
    const char* name;
    std::string vert, frag;  // files, the learner ones by name
    std::vector<Edit> edits;
    std::vector<std::string> lines;  // standard output
    int status;
};

// The learner pair of learner.vert and blinn_phong.frag, edited.
Pair blinn_phong(const char* name, std::vector<Edit> edits, std::vector<std::string> lines, int status)
{
    return {name, "learner.vert", "blinn_phong.frag", std::move(edits), std::move(lines), status};
}

// The shipped pair, edited.
Pair shipped(const char* name, std::vector<Edit> edits, std::vector<std::string> lines, int status = 1)
{
    return {name, kVert, kFrag, std::move(edits), std::move(lines), status};
}

const std::string kVersion = "#version 410 core\n";
const std::string kRefused = ": refused before the driver sees it";
const std::string kUndefinedArithmetic = ": undefined arithmetic, which a driver's preprocessor may crash on";

// The shipped fragment shader with `lines` after its #version line (line 2 on).
Edit after_version(const std::string& lines) { return {true, kVersion, kVersion + lines}; }

const std::string kIfdefStd140 = "#ifdef USE_STD140\nlayout(std140) uniform;\n#endif\nuniform LightBuffer";

const Pair kPairs[] = {
    // What no driver is handed (Mesa dies of SIGFPE on the first two, and grows
    // without bound on the third): one line, before any context is made.
    shipped("remainder_overflowing_in_if", {after_version("#if (-9223372036854775807 - 1) % -1\n#endif\n")},
            {"error: {FRAG}:2: #if -9223372036854775808 % -1 overflows 64 bits" + kUndefinedArithmetic + kRefused}),
    shipped("sign_shifted_into_in_elif", {after_version("#if 1\n#elif (1 << 63) % -1\n#endif\n")},
            {"error: {FRAG}:3: #elif 1 << 63 overflows 64 bits" + kUndefinedArithmetic + kRefused}),
    shipped("exponential_macros", {after_version(doubling_macros("const int big = A60;\n"))},
            {"error: {FRAG}:63: its macros expand beyond 1048576 bytes of text, which a driver's memory would grow "
             "with" +
             kRefused}),
    shipped("byte_order_mark", {{true, kVersion, "\xEF\xBB\xBF" + kVersion}},
            {"error: {FRAG}:1: the file begins with a UTF-8 byte-order mark, which GLSL does not allow (a driver "
             "reports an unexpected token at the #version): save it without one" +
             kRefused}),
    shipped("nul_byte", {after_version("  " + std::string(1, '\0') + "junk\n")},
            {"error: {FRAG}:2: a NUL byte at column 3: a shader is text, and a driver is given only what comes before "
             "it" +
             kRefused}),
    // The shipped pair broken by one substitution.
    shipped("renamed_uniform", {{true, "LightOn", "LightsOn"}},
            {"error: uniform LightsOn is never set; did you mean LightOn?"}),
    shipped("renamed_attribute", {{false, "vNormal", "vNorm"}},
            {"error: attribute vNorm is never fed; did you mean vNormal?"}),
    shipped("unused_uniform", {{true, "normalize(EyePosition)", "vec3(0.0, 0.0, 1.0)"}}, {kNoEye, kMeetsWithFindings},
            0),
    shipped("wrong_type", {{false, "uniform mat4 normal_matrix", "uniform mat3 normal_matrix"}},
            {"error: uniform normal_matrix is mat3, the viewer sends mat4: the normals do not turn with the objects"}),
    shipped("short_light_on", {{true, "uniform int LightOn[MaxLights]", "uniform int LightOn[2]"}},
            {"error: uniform LightOn has 2 elements, the viewer sends 4 (one per light): the keys of lights 2 to 3 "
             "do nothing"}),
    shipped("no_std140", {{true, "layout(std140) uniform MaterialBuffer", "uniform MaterialBuffer"}},
            {"error: block MaterialBuffer is declared shared" + kNotStd140}),
    shipped("std140_in_a_comment",
            {{true, "layout(std140) uniform MaterialBuffer", "/* layout(std140) */ uniform MaterialBuffer"}},
            {"error: block MaterialBuffer is declared shared" + kNotStd140}),
    shipped("packed", {{true, "layout(std140) uniform LightBuffer", "layout(packed) uniform LightBuffer"}},
            {"error: block LightBuffer is declared packed" + kNotStd140}),
    shipped("std140_by_default",
            {{true, "layout(std140) uniform MaterialBuffer", "layout(std140) uniform;\nuniform MaterialBuffer"}},
            {kMeets}, 0),
    shipped("members_reordered",
            {{true, "    vec4 ambient;\n    vec4 diffuse;\n    vec4 specular;\n    vec4 position;",
              "    vec4 diffuse;\n    vec4 ambient;\n    vec4 specular;\n    vec4 position;"}},
            {"error: block LightBuffer: member ambient is at byte 32 of a record, the viewer puts it at byte 16: "
             "members reordered",
             "error: block LightBuffer: member diffuse is at byte 16 of a record, the viewer puts it at byte 32: "
             "members reordered"}),
    shipped("member_type", {{true, "float shininess;", "int shininess;"}},
            {"error: block MaterialBuffer: member shininess is int at byte 48 of a record, where the viewer puts "
             "shininess (float): the materials do not reach the shaders"}),
    shipped("too_many_lights", {{true, "const int MaxLights = 4;", "const int MaxLights = 8;"}},
            {"error: block LightBuffer is 896 bytes, the viewer sends 448 (4 records of 112): the lights' colours "
             "and places do not reach the shaders"}),
    shipped("renamed_block", {{true, "MaterialBuffer", "Materials"}},
            {"error: block Materials is never bound; did you mean MaterialBuffer?"}),
    shipped("syntax_error", {{false, "world_position = world.xyz;", "world_position = world.xyz"}},
            {"error: {VERT} and {FRAG} do not compile or link (the log is above): the viewer would draw nothing"}),

    // Learner pairs that meet the contract, some with notes and warnings.
    blinn_phong("blinn_phong", {}, {kMeets}, 0),
    {"position_vec3", "position_vec3.vert", "blinn_phong.frag", {}, {kMeets}, 0},
    blinn_phong("normal_vec4",
                {{false, "in vec3 vNormal;", "in vec4 vNormal;"}, {false, "* vNormal)", "* vNormal.xyz)"}}, {kMeets},
                0),
    {"no_normal_matrix", "no_normal_matrix.vert", "blinn_phong.frag", {}, {kNoNormalMatrix, kMeetsWithFindings}, 0},
    {"diffuse_only", "learner.vert", "diffuse_only.frag", {}, {kNoEye, kMeetsWithFindings}, 0},
    blinn_phong("loop_to_max_lights",
                {{true, "uniform int NumLights;\n", ""}, {true, "i < NumLights", "i < MaxLights"}},
                {kNoNumLights, kMeetsWithFindings}, 0),
    blinn_phong("bool_light_on",
                {{true, "uniform int LightOn[MaxLights];", "uniform bool LightOn[MaxLights];"},
                 {true, "if (LightOn[i] == 0)", "if (!LightOn[i])"}},
                {kMeets}, 0),
    {"vec3_colours_padded", "learner.vert", "vec3_colours.frag", {}, {kMeets}, 0},
    blinn_phong(
        "std140_by_a_define",
        {{true, "layout(std140) uniform LightBuffer", "#define STD140 layout(std140)\nSTD140 uniform LightBuffer"},
         {true, "layout(std140) uniform MaterialBuffer", "STD140 uniform MaterialBuffer"}},
        {kMeets}, 0),
    blinn_phong("std140_in_a_taken_ifdef",
                {{true, "layout(std140) uniform LightBuffer", "#define USE_STD140\n" + kIfdefStd140},
                 {true, "layout(std140) uniform MaterialBuffer", "uniform MaterialBuffer"}},
                {kMeets}, 0),
    blinn_phong("std140_in_the_else_branch",
                {{true, "layout(std140) uniform LightBuffer",
                  "#ifdef GL_ES\nlayout(shared) uniform;\n#else\nlayout(std140) uniform;\n#endif\nuniform LightBuffer"},
                 {true, "layout(std140) uniform MaterialBuffer", "uniform MaterialBuffer"}},
                {kMeets}, 0),
    blinn_phong("extra_uniform",
                {{true, "uniform vec3 EyePosition;", "uniform vec3 EyePosition;\nuniform float AmbientStrength;"},
                 {true, "result += lights[i].ambient.rgb", "result += AmbientStrength * lights[i].ambient.rgb"}},
                {"warning: uniform AmbientStrength is never set by the viewer, so it is 0", kMeetsWithFindings}, 0),
    {"texture_coordinates",
     "texcoord.vert",
     "texcoord.frag",
     {},
     {"warning: attribute vTexCoord is never fed by the viewer, so it is (0, 0, 0, 1): the viewer feeds vPosition and "
      "vNormal only, no texture coordinates",
      kNoLightBuffer, kNoMaterialBuffer, kNoMaterial, kNoNumLights, kNoLightOn, kNoEye, kMeetsWithFindings},
     0},
    {"unlit_first_step",
     "unlit.vert",
     "unlit.frag",
     {},
     {kNoVNormal, kNoNormalMatrix, kNoLightBuffer, kNoNumLights, kNoLightOn, kNoEye, kMeetsWithFindings},
     0},
    {"one_light_record",
     "learner.vert",
     "one_light.frag",
     {},
     {"note: block LightBuffer holds 1 of the 4 records the viewer sends: the shaders see the first record only",
      kNoMaterialBuffer, kNoMaterial, kNoNumLights, kNoLightOn, kNoEye, kMeetsWithFindings},
     0},

    // Learner pairs the viewer would draw wrongly.
    blinn_phong("misspelt_eye", {{true, "EyePosition", "EyePositon"}},
                {"error: uniform EyePositon is never set; did you mean EyePosition?"}, 1),
    blinn_phong("shortened_eye", {{true, "EyePosition", "EyePos"}},
                {"error: uniform EyePos is never set; did you mean EyePosition?"}, 1),
    blinn_phong("misspelt_attribute", {{false, "vPosition", "position"}},
                {"error: attribute position is never fed; did you mean vPosition?"}, 1),
    blinn_phong("std140_in_an_untaken_ifdef",
                {{true, "layout(std140) uniform LightBuffer", kIfdefStd140},
                 {true, "layout(std140) uniform MaterialBuffer", "uniform MaterialBuffer"}},
                {"error: block LightBuffer is declared shared" + kNotStd140,
                 "error: block MaterialBuffer is declared shared" + kNotStd140},
                1),
    blinn_phong(
        "std140_under_if_0",
        {{true, "layout(std140) uniform LightBuffer", "#if 0\nlayout(std140) uniform;\n#endif\nuniform LightBuffer"},
         {true, "layout(std140) uniform MaterialBuffer", "uniform MaterialBuffer"}},
        {"error: block LightBuffer is declared shared" + kNotStd140,
         "error: block MaterialBuffer is declared shared" + kNotStd140},
        1),
    blinn_phong("shared_layout",
                {{true, "layout(std140) uniform MaterialBuffer", "layout(shared) uniform MaterialBuffer"}},
                {"error: block MaterialBuffer is declared shared" + kNotStd140}, 1),
    blinn_phong("light_members_reordered",
                {{true, "    int type;\n    vec4 ambient;\n    vec4 diffuse;\n    vec4 specular;\n    vec4 position;",
                  "    vec4 position;\n    vec4 ambient;\n    vec4 diffuse;\n    vec4 specular;\n    int type;"}},
                {"error: block LightBuffer: member type is at byte 64 of a record, the viewer puts it at byte 0: "
                 "members reordered",
                 "error: block LightBuffer: member position is at byte 0 of a record, the viewer puts it at byte 64: "
                 "members reordered"},
                1),
    {"vec3_direction_unpadded",
     "learner.vert",
     "vec3_colours.frag",
     {{true, "    vec3 direction;\n    float pad;\n", "    vec3 direction;\n"}},
     {"error: block LightBuffer: member spotCutoff is at byte 92 of a record, the viewer puts it at byte 96: " +
          kVec3Padding,
      "error: block LightBuffer: member spotExponent is at byte 96 of a record, the viewer puts it at byte 100: " +
          kVec3Padding},
     1},
    {"vec3_material_unpadded",
     "learner.vert",
     "vec3_colours.frag",
     {{true, "    vec3 specular;\n    float pad;\n    float shininess;", "    vec3 specular;\n    float shininess;"}},
     {"error: block MaterialBuffer is 192 bytes, the viewer sends 256 (4 records of 64): the materials do not reach "
      "the shaders",
      "error: block MaterialBuffer: member shininess is at byte 44 of a record, the viewer puts it at byte 48: " +
          kVec3Padding},
     1},
    blinn_phong("light_on_not_an_array",
                {{true, "uniform int LightOn[MaxLights];", "uniform int LightOn;"}, {true, "LightOn[i]", "LightOn"}},
                {"error: uniform LightOn is one int, the viewer sends an array of 4 (one per light), which the GL "
                 "refuses for one value: it stays 0 and every light is off"},
                1),
    blinn_phong(
        "num_lights_float",
        {{true, "uniform int NumLights;", "uniform float NumLights;"}, {true, "i < NumLights", "i < int(NumLights)"}},
        {"error: uniform NumLights is float, the viewer sends int: the shaders do not learn how many lights "
         "there are"},
        1),
    blinn_phong("eye_vec4",
                {{true, "uniform vec3 EyePosition;", "uniform vec4 EyePosition;"},
                 {true, "normalize(EyePosition)", "normalize(EyePosition.xyz)"}},
                {"error: uniform EyePosition is vec4, the viewer sends vec3: the highlights do not follow the camera"},
                1),
    blinn_phong("block_never_bound",
                {{true, "uniform int NumLights;",
                  "layout(std140) uniform Fog {\n    vec4 fogColour;\n};\nuniform int NumLights;"},
                 {true, "colour = vec4(min(result, vec3(1.0)), m.diffuse.a);",
                  "colour = vec4(mix(min(result, vec3(1.0)), fogColour.rgb, 0.1), m.diffuse.a);"}},
                {"error: block Fog is never bound by the viewer: it reads binding point 0, which holds the lights"}, 1),
    {"hello_triangle",
     "hello_triangle.vert",
     "unlit.frag",
     {},
     {"error: attribute vPosition is not used: the models' positions do not reach the shaders: the models are not "
      "drawn",
      kNoVNormal, "note: uniform proj_matrix is not used (or not declared): the projection onto the window is missing",
      "note: uniform camera_matrix is not used (or not declared): the camera and its keys do nothing", kNoNormalMatrix,
      "note: uniform model_matrix is not used (or not declared): the objects are not placed, turned or scaled",
      kNoLightBuffer, kNoNumLights, kNoLightOn, kNoEye},
     1},
    {"light_as_a_struct_uniform",
     "learner.vert",
     "light_struct.frag",
     {},
     {"error: uniform light is never set; did you mean LightBuffer?", kNoMaterialBuffer, kNoMaterial, kNoNumLights,
      kNoLightOn, kNoEye},
     1},
    {"tutorial_names",
     "tutorial.vert",
     "tutorial.frag",
     {},
     {"error: attribute aPos is never fed; did you mean vPosition?",
      "error: attribute aNormal is never fed; did you mean vNormal?",
      "error: uniform model is never set; did you mean model_matrix?",
      "error: uniform view is never set; did you mean camera_matrix?",
      "error: uniform projection is never set; did you mean proj_matrix?",
      "error: uniform viewPos is never set; did you mean EyePosition?",
      "warning: uniform lightPos is never set by the viewer, so it is 0",
      "warning: uniform lightColor is never set by the viewer, so it is 0",
      "warning: uniform objectColor is never set by the viewer, so it is 0", kNoNormalMatrix, kNoLightBuffer,
      kNoMaterialBuffer, kNoMaterial, kNoNumLights, kNoLightOn},
     1},
};

std::string pair_name(const ::testing::TestParamInfo<Pair>& info) { return info.param.name; }

std::string in_place(const std::string& file) { return fs::path(file).is_absolute() ? file : kLearner + file; }

class ShaderPair : public ::testing::TestWithParam<Pair> {
protected:
    std::string dir = make_temp_dir();
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(ShaderPair, GetsItsGradeAndLines)
{
    const Pair& p = GetParam();
    std::string vert_text = read_file(in_place(p.vert)), frag_text = read_file(in_place(p.frag));
    for (const Edit& e : p.edits) {
        std::string& edited = e.in_frag ? frag_text : vert_text;
        ASSERT_NE(edited.find(e.from), std::string::npos) << "the shader no longer has: " << e.from;
        edited = replace_all(edited, e.from, e.to);
    }
    const std::string vert = write_file(dir, "v.vert", vert_text);
    const std::string frag = write_file(dir, "v.frag", frag_text);

    const ToolRun run = run_tool(CHECK_SHADERS, {vert, frag});
    EXPECT_EQ(run.status, p.status) << run.out << run.err;
    std::vector<std::string> expected;
    for (const std::string& line : p.lines)
        expected.push_back(replace_all(replace_all(line, "{VERT}", vert), "{FRAG}", frag));
    EXPECT_EQ(lines_of(run.out), expected);
    if (p.status == 0 || p.lines[0].find("do not compile or link") == std::string::npos)
        EXPECT_EQ(run.err, "");
    else  // the viewer's loader's own message and log
        EXPECT_EQ(run.err.rfind("Shader compilation failed:(" + vert + ") ", 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ShaderPair, ::testing::ValuesIn(kPairs), pair_name);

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
              std::vector<std::string>{
                  "error: cannot read missing.frag: the viewer would run without shaders and draw nothing"});
}

// A FIFO in a shader's place (the viewer's loader would wait for a writer for good):
// one line at once.
TEST(ShippedShaders, FifoInPlaceOfAShaderIsOneLine)
{
    const std::string dir = make_temp_dir();
    const std::string fifo = dir + "/lighting.frag";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const ToolRun run = run_tool(CHECK_SHADERS, {kVert, fifo});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_of(run.out), std::vector<std::string>{"error: cannot read " + fifo + ": a FIFO, not a regular file"});
    fs::remove_all(dir);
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
