// The lab's presets and "Copy as C++", over the process-wide Lights, Materials and
// lightOn (no GL: the records are plain arrays until something uploads them).
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "copy_cpp.h"
#include "lights.h"
#include "presets.h"
#include "records.h"
#include "scene.h"
#include "scene_records.h"
#include "temp_files.h"
#include "user_uniforms.h"

namespace {

// A snapshot of the three, to compare byte for byte.
struct Snapshot {
    // These initialisers copy the globals when a Snapshot is constructed, so `Snapshot()` means
    // the state right now, while a named one freezes the state at its declaration.
    std::vector<LightProperties> lights = Lights;
    std::vector<MaterialProperties> materials = Materials;
    // `lightOn` is a bare array, so its eight switches are copied by pointer range into a vector
    // that `==` can compare.
    std::vector<GLint> on = std::vector<GLint>(lightOn, lightOn + 8);
};

// Bytes are compared rather than floats because -0.0f == 0.0f would hide a lost sign. The records'
// pad members count as well, so a loader that left them different would fail here.
bool same_bytes(const Snapshot& a, const Snapshot& b)
{
    // The sizes come first: && stops at a mismatch, so memcmp never reads past the end of the
    // shorter vector.
    return a.lights.size() == b.lights.size() && a.materials.size() == b.materials.size() &&
           std::memcmp(a.lights.data(), b.lights.data(), a.lights.size() * sizeof(LightProperties)) == 0 &&
           std::memcmp(a.materials.data(), b.materials.data(), a.materials.size() * sizeof(MaterialProperties)) == 0 &&
           a.on == b.on;
}

// Values that only an exact writer and reader give back: a third, a subnormal, the
// largest float, a negative zero, neighbours of round numbers.
void use_awkward_records()
{
    // Starting from the scene gives known values to the fields not touched below, and restores the
    // records that the indices rely on.
    use_scene_records();
    Lights[0].position = vec4(1.0f / 3.0f, -0.0f, FLT_MAX, 1.0f);
    // The second number is the float just below 1, the third the smallest normal float, and 1e-40f
    // lies below that, so it is subnormal.
    Lights[1].diffuse = vec4(0.1f, std::nextafter(1.0f, 0.0f), FLT_MIN, 1e-40f);
    Lights[2].direction = vec4(-1e-7f, -0.99999994f, 123456.79f, 0.0f);
    Lights[3].type = PointLight;
    // The largest float under 90, about 89.999992. A cutoff may be at most 90, so text rounded to
    // six digits would give 90 and lose the difference.
    Lights[3].spotCutoff = std::nextafter(90.0f, 0.0f);
    Lights[3].spotExponent = 1e30f;
    Materials[3].diffuse.w = 0.3f;
    Materials[1].shininess = 0.0f;
    // Five times the smallest subnormal float (about 1.4e-45), so only the lowest bits of the
    // pattern are set.
    Materials[2].shininess = 7.0e-45f;
    // The scene has lights 0 to 3 on, so turning two off makes the switches differ from it too.
    lightOn[1] = 0;
    lightOn[3] = 0;
}

// The records are process-wide, so they are reset on both sides of a test: before, so that a test
// doesn't depend on what ran earlier, and after, so that awkward values don't leak into later
// ones.
class Presets : public ::testing::Test {
protected:
    void SetUp() override { use_scene_records(); }
    void TearDown() override { use_scene_records(); }
};

TEST_F(Presets, SavedThenLoadedGiveBackTheRecordsByteForByte)
{
    use_awkward_records();
    // Must be taken before the reset below, since it copies the globals as they stand here.
    const Snapshot saved;
    TempDir dir;
    const std::string path = dir.file("preset.txt");
    std::string error;
    ASSERT_TRUE(save_preset(path, error)) << error;

    use_scene_records();
    ASSERT_FALSE(same_bytes(Snapshot(), saved));  // so that the load has something to do
    ASSERT_TRUE(load_preset(path, error)) << error;
    EXPECT_TRUE(same_bytes(Snapshot(), saved)) << read_file(path);
}

// tests/fixtures/awkward-preset.txt is the preset of use_awkward_records as the lab
// wrote it before the fields had one table: the format is that file's, a preset saved
// then still loads, and one saved now is the same byte for byte.
TEST_F(Presets, TheFormatIsThatOfPresetsSavedBefore)
{
    const std::string before = read_file(std::string(SOURCE_DIR) + "/tests/fixtures/awkward-preset.txt");
    ASSERT_FALSE(before.empty());
    use_awkward_records();
    const Snapshot awkward;
    EXPECT_EQ(preset_text(), before);

    use_scene_records();
    std::string error;
    ASSERT_TRUE(apply_preset_text(before, "awkward-preset.txt", error)) << error;
    EXPECT_TRUE(same_bytes(Snapshot(), awkward));
}

TEST_F(Presets, OneFieldALineAsAPersonWritesIt)
{
    const std::string text = preset_text();
    // The newlines at both ends of the searched text pin the whole line, so "light 0 on 10" or an
    // indented line would not match.
    EXPECT_NE(text.find("\nlight 0 on 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlight 1 diffuse 1 0 0 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlight 3 position 6 4 0 1\n"), std::string::npos) << text;
    // These are the shortest decimals that read back as the same floats; 0.66f printed with nine
    // digits would be 0.660000026.
    EXPECT_NE(text.find("\nmaterial 0 ambient 0.66 0.46 0.16 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nmaterial 3 shininess 32\n"), std::string::npos) << text;
}

TEST_F(Presets, FieldsInAnyOrderWithCommentsAndBlankLines)
{
    use_awkward_records();
    // `preset_text` below writes the same awkward values that are frozen here, so applying the
    // rearranged text must lead back to this snapshot.
    const Snapshot wanted;
    std::vector<std::string> lines;
    std::istringstream stream(preset_text());
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    // The text opens with a blank line and a comment, both with plain line ends, so the reader
    // meets both kinds of line end in one text.
    std::string text = "\n# reversed, with Windows line ends\n";
    // Walking backwards puts the last field first. Each line also gains two leading spaces and a
    // carriage return, which the reader must not take for part of a number or a field name.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        text += "  " + *line + "\r\n";

    use_scene_records();
    std::string error;
    // The text is applied from memory; the test creates no file of this name.
    ASSERT_TRUE(apply_preset_text(text, "reversed.txt", error)) << error;
    EXPECT_TRUE(same_bytes(Snapshot(), wanted));
}

// A malformed preset: the scene's own text with one line replaced (or removed, with
// replacement nullptr), or cut after `cut` bytes from its end.
struct Malformed {
    // Becomes the last part of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* target;       // the start of the line to replace; nullptr: none
    const char* replacement;  // nullptr: the line is removed
    std::size_t cut;          // bytes taken off the end
    int line;                 // the line the message names; 0: the target's, -1: the last
    const char* says;
};

const Malformed malformed[] = {
    {"unknown_field", "light 1 diffuse", "light 1 colour 1 0 0 1", 0, 0, "\"colour\" is not a light field (on, type"},
    {"unknown_record", "light 1 diffuse", "lamp 1 diffuse 1 0 0 1", 0, 0,
     "\"lamp\" is none of \"light\", \"material\" and \"uniform\""},
    {"no_field", "light 1 diffuse", "light 1", 0, 0, "a light line needs an index, a field and its numbers"},
    {"too_few_numbers", "light 1 diffuse", "light 1 diffuse 1 0 0", 0, 0, "light 1 diffuse takes 4 numbers, not 3"},
    {"too_many_numbers", "material 2 shininess", "material 2 shininess 32 1", 0, 0,
     "material 2 shininess takes 1 number, not 2"},
    {"not_a_number", "light 2 position", "light 2 position 0 four 0 1", 0, 0, "\"four\" is not a number"},
    {"number_with_junk", "light 2 position", "light 2 position 0 4x 0 1", 0, 0, "\"4x\" is not a number"},
    {"light_out_of_range", "light 3 on", "light 4 on 1", 0, 0, "\"4\" is not a light (0 to 3)"},
    {"negative_index", "material 0 shininess", "material -1 shininess 32", 0, 0, "\"-1\" is not a material (0 to 3)"},
    {"infinite", "light 0 position", "light 0 position 0 inf 0 1", 0, 0, "\"inf\" is not a finite number"},
    {"not_a_number_nan", "light 0 position", "light 0 position nan 5 0 1", 0, 0, "\"nan\" is not a finite number"},
    {"overflowing", "light 0 position", "light 0 position 0 1e39 0 1", 0, 0, "\"1e39\" is not a finite number"},
    {"cutoff_over_90", "light 1 spotCutoff", "light 1 spotCutoff 91", 0, 0, "light 1 spotCutoff 91 is outside 0 to 90"},
    {"alpha_over_1", "material 3 diffuse", "material 3 diffuse 0.6 0.6 0.6 1.5", 0, 0, "1.5 is outside 0 to 1"},
    {"negative_shininess", "material 1 shininess", "material 1 shininess -2", 0, 0, "-2 is below 0"},
    {"unknown_type", "light 2 type", "light 2 type 4", 0, 0, "\"4\" is not a whole number from 2 to 3"},
    {"fractional_switch", "light 2 on", "light 2 on 0.5", 0, 0, "\"0.5\" is not a whole number from 0 to 1"},
    {"given_twice", "material 1 ambient", "material 0 ambient 0 0 0 1", 0, 0,
     "material 0 ambient is given twice (first on line"},
    {"field_left_out", "light 2 type", nullptr, 0, -1, "the file ends without light 2 type"},
    {"truncated_after_a_line", nullptr, nullptr, std::strlen("material 3 shininess 32\n"), -1,
     "the file ends without material 3 shininess"},
    {"truncated_in_a_line", nullptr, nullptr, std::strlen("0.6 0.6\nmaterial 3 shininess 32\n"), -1,
     "material 3 specular takes 4 numbers, not 2"},
    {"empty", nullptr, nullptr, std::string::npos, 1, "no light or material line: not a preset"},
};

// Takes the scene reset from Presets and its row of the table from WithParamInterface.
class MalformedPreset : public Presets, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedPreset, ChangesNothingAndSaysWhatInOneLine)
{
    const Malformed& c = GetParam();
    // The text is written from other values than the current ones, so that a
    // partial commit of the lines before the bad one would show.
    use_awkward_records();
    std::istringstream stream(preset_text());
    use_scene_records();
    // Taken after the reset, so it holds the scene's values, which a refused load must leave in
    // place.
    const Snapshot before;

    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    int line = c.line;
    // With a null `target` the condition fails at once and the lines stay as written.
    for (std::size_t i = 0; c.target && i < lines.size(); ++i) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        if (lines[i].rfind(c.target, 0) != 0)
            continue;
        if (line == 0)
            line = static_cast<int>(i) + 1;
        if (c.replacement)
            lines[i] = c.replacement;
        else
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        // One line is changed per case. After an erase, `i` already stands for the following line,
        // so going on would skip it.
        break;
    }
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    // npos stands for the whole text, which avoids subtracting it from the size.
    text.resize(c.cut == std::string::npos ? 0 : text.size() - c.cut);
    // Counts the line ends, plus one for a last line without its own: "a\nb\n" and "a\nb" both
    // give 2. It has to follow the resize, which may have removed lines.
    if (line == -1)
        line = static_cast<int>(std::count(text.begin(), text.end(), '\n') + (!text.empty() && text.back() != '\n'));

    TempDir dir;
    const std::string path = write_file(dir.path(), "bad.txt", text);
    std::string error;
    EXPECT_FALSE(load_preset(path, error)) << text;
    EXPECT_TRUE(same_bytes(Snapshot(), before));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The message must begin with path, colon, line, colon and space, so a right explanation on
    // the wrong line still fails.
    EXPECT_EQ(error.rfind(path + ":" + std::to_string(line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

// The lambda names the tests after the table's rows, so a failure shows the case rather than an
// index.
INSTANTIATE_TEST_SUITE_P(Presets, MalformedPreset, ::testing::ValuesIn(malformed),
                         [](const ::testing::TestParamInfo<Malformed>& param) { return param.param.name; });

// ---- your uniforms ----

UserUniform yours(const char* name, const char* type, std::vector<double> numbers, bool in_use)
{
    UserUniform u{name, uniform_type_named(type), {}, {}, in_use};
    for (size_t k = 0; k < numbers.size(); ++k) {
        u.numbers[k] = u.type->kind == UniformKind::Number ? static_cast<float>(numbers[k]) : 0.0f;
        u.wholes[k] = u.type->kind == UniformKind::Number ? 0 : static_cast<GLint>(numbers[k]);
    }
    return u;
}

// Every kept uniform's name, type and numbers, bit for bit, one a line.
std::string kept_text()
{
    std::string text;
    for (const UserUniform& u : kept_uniforms) {
        text += u.name + " " + u.type->glsl + (u.in_use ? " in use" : "");
        for (int k = 0; k < 4; ++k) {
            unsigned bits = 0;
            std::memcpy(&bits, &u.numbers[k], sizeof bits);
            text += " " + std::to_string(bits) + "/" + std::to_string(u.wholes[k]);
        }
        text += "\n";
    }
    return text;
}

class YourUniforms : public Presets {
protected:
    void SetUp() override
    {
        Presets::SetUp();
        kept_uniforms = {yours("tint", "vec3", {1.0, 0.0, 1.0f / 3.0f}, true),
                         yours("steps", "int", {1000000007.0}, true), yours("glow", "bool", {1.0}, true),
                         yours("rimPower", "float", {-0.0}, true), yours("old", "vec2", {5.0, 6.0}, false)};
    }
    void TearDown() override
    {
        kept_uniforms.clear();
        Presets::TearDown();
    }
};

// The uniforms in use are saved, one a line, and a load gives them back bit for bit;
// one the program drawing does not have is not saved, and stays kept.
TEST_F(YourUniforms, InUseAreSavedAndLoadBackBitForBit)
{
    const std::string text = preset_text();
    EXPECT_NE(text.find("\nuniform tint vec3 1 0 0.33333334\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nuniform steps int 1000000007\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nuniform glow bool 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nuniform rimPower float -0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("old"), std::string::npos) << text;
    const std::string saved = kept_text();

    for (UserUniform& u : kept_uniforms) {
        std::fill(u.numbers, u.numbers + 4, 9.0f);
        std::fill(u.wholes, u.wholes + 4, 9);
    }
    std::string error;
    ASSERT_TRUE(apply_preset_text(text, "yours.txt", error)) << error;
    // The old one keeps what it had just been given: a preset says nothing of it.
    std::string expected = saved;
    expected.replace(expected.find("old vec2"), std::string::npos, "");
    EXPECT_EQ(kept_text().substr(0, expected.size()), expected);
}

// A preset saved before there were uniforms of your own loads as it did and leaves
// them alone; a uniform line of a name the program does not have is kept for when it
// does.
TEST_F(YourUniforms, APresetWithoutThemLoadsAndOneOfAnotherNameIsKept)
{
    const std::string before = read_file(std::string(SOURCE_DIR) + "/tests/fixtures/awkward-preset.txt");
    const std::string kept = kept_text();
    std::string error;
    ASSERT_TRUE(apply_preset_text(before, "awkward-preset.txt", error)) << error;
    EXPECT_EQ(kept_text(), kept);

    ASSERT_TRUE(apply_preset_text(before + "uniform rimColour vec3 0.5 0.25 1\n", "more.txt", error)) << error;
    ASSERT_EQ(kept_uniforms.size(), 6u);
    const UserUniform& added = kept_uniforms.back();
    EXPECT_EQ(added.name, "rimColour");
    EXPECT_EQ(added.type, uniform_type_named("vec3"));
    EXPECT_FALSE(added.in_use);
    EXPECT_EQ(std::vector<float>(added.numbers, added.numbers + 3), (std::vector<float>{0.5f, 0.25f, 1.0f}));
    // The same name as another type is another uniform.
    ASSERT_TRUE(apply_preset_text(before + "uniform tint vec4 0 0 0 1\n", "more.txt", error)) << error;
    EXPECT_EQ(kept_uniforms.size(), 7u);
}

struct BadUniform {
    const char* name;
    const char* line;  // added after the scene's own preset, as its last line
    const char* says;
};

const BadUniform kBadUniforms[] = {
    {"no_numbers", "uniform tint vec3", "a uniform line needs a name, a type and its numbers"},
    {"not_a_name", "uniform 2tint vec3 1 0 0", "\"2tint\" is not a GLSL name"},
    {"not_a_type_of_yours", "uniform m mat4 1 0 0 0",
     "\"mat4\" is not a type your uniforms get a control for (float, vec2, vec3, vec4, int, bool)"},
    {"too_few_numbers", "uniform tint vec3 1 0", "uniform tint vec3 takes 3 numbers, not 2"},
    {"too_many_numbers", "uniform steps int 1 2", "uniform steps int takes 1 number, not 2"},
    {"not_finite", "uniform rimPower float inf", "uniform rimPower float \"inf\" is not a finite number"},
    {"not_a_number", "uniform rimPower float two", "uniform rimPower float \"two\" is not a finite number"},
    {"fractional_int", "uniform steps int 2.5", "uniform steps int \"2.5\" is not a whole number of an int"},
    {"int_too_large", "uniform steps int 3e9", "uniform steps int \"3e9\" is not a whole number of an int"},
    {"bool_of_two", "uniform glow bool 2", "uniform glow bool \"2\" is not 0 or 1"},
};

class BadUniformLine : public YourUniforms, public ::testing::WithParamInterface<BadUniform> {};

TEST_P(BadUniformLine, ChangesNothingAndSaysWhatInOneLine)
{
    use_awkward_records();
    const std::vector<UserUniform> kept_before = kept_uniforms;
    kept_uniforms.clear();  // a text without uniform lines, so that the one added is the first
    const std::string text = preset_text();
    kept_uniforms = kept_before;
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    use_scene_records();
    const Snapshot before;
    const std::string kept = kept_text();
    std::string error;
    EXPECT_FALSE(apply_preset_text(text + GetParam().line + "\n", "bad.txt", error));
    EXPECT_EQ(error, "bad.txt:" + std::to_string(line) + ": " + GetParam().says);
    EXPECT_TRUE(same_bytes(Snapshot(), before));
    EXPECT_EQ(kept_text(), kept);
}

INSTANTIATE_TEST_SUITE_P(Presets, BadUniformLine, ::testing::ValuesIn(kBadUniforms),
                         [](const ::testing::TestParamInfo<BadUniform>& row) { return std::string(row.param.name); });

TEST_F(YourUniforms, AUniformGivenTwiceIsRefused)
{
    const std::string text = preset_text() + "uniform tint vec3 0 0 0\n";
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    std::string error;
    EXPECT_FALSE(apply_preset_text(text, "twice.txt", error));
    EXPECT_NE(error.find("twice.txt:" + std::to_string(line) + ": uniform tint vec3 is given twice (first on line "),
              std::string::npos)
        << error;
}

TEST_F(Presets, FilesThatCannotBeReadOrWrittenSayWhyAndChangeNothing)
{
    const Snapshot before;
    TempDir dir;
    std::string error;
    EXPECT_FALSE(load_preset(dir.file("absent.txt"), error));
    EXPECT_EQ(error, dir.file("absent.txt") + ": cannot be read: No such file or directory");
#ifndef _WIN32
    EXPECT_FALSE(load_preset(dir.path(), error));  // a directory opens, but does not read
    EXPECT_EQ(error, dir.path() + ": cannot be read: Is a directory");
#endif
    // The parent directory does not exist, so the file cannot be created and the system reports
    // the missing path.
    EXPECT_FALSE(save_preset(dir.file("no/such/dir.txt"), error));
    EXPECT_EQ(error, dir.file("no/such/dir.txt") + ": cannot be written: No such file or directory");
    EXPECT_TRUE(same_bytes(Snapshot(), before));
}

// ---- the fields' ranges (records.h), as the panel keeps to them ----

const RecordField& field_named(const RecordTable& table, const std::string& name)
{
    for (int i = 0; i < table.field_count; ++i)
        if (name == table.fields[i].name)
            return table.fields[i];
    ADD_FAILURE() << "no field " << name;
    return table.fields[0];
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Kept {
    const char* field;  // of a light, or with "material " first of a material
    float value, kept;
};

const Kept kKept[] = {
    {"position", INFINITY, FLT_MAX},
    {"position", -INFINITY, -FLT_MAX},
    {"position", NAN, 0.0f},
    {"position", 1e30f, 1e30f},
    {"position", -0.0f, -0.0f},
    {"direction", -INFINITY, -FLT_MAX},
    {"diffuse", 300.0f / 255.0f, 1.0f},
    {"diffuse", -0.5f, 0.0f},
    {"diffuse", NAN, 0.0f},
    {"diffuse", 1e-40f, 1e-40f},
    {"diffuse", -0.0f, -0.0f},
    {"spotCutoff", 91.0f, 90.0f},
    {"spotCutoff", INFINITY, 90.0f},
    {"spotCutoff", NAN, 0.0f},
    {"spotExponent", INFINITY, FLT_MAX},
    {"spotExponent", -1.0f, 0.0f},
    {"type", 7.0f, 3.0f},
    {"type", NAN, 2.0f},  // the number of 2 to 3 nearest 0
    {"material shininess", -2.0f, 0.0f},
    {"material shininess", INFINITY, FLT_MAX},
    {"material specular", 1.5f, 1.0f},
};

TEST(RecordFields, ANumberIsKeptFiniteAndInItsFieldsRange)
{
    for (const Kept& c : kKept) {
        const std::string name = c.field;
        const bool material = name.rfind("material ", 0) == 0;
        const RecordField& f = material ? field_named(material_table, name.substr(9)) : field_named(light_table, name);
        const float kept = clamped_to_field(f, c.value);
        EXPECT_TRUE(same_bits(kept, c.kept)) << c.field << " " << c.value << " kept as " << kept << ", not " << c.kept;
    }
}

// Whatever a field is handed, the record kept so saves as a preset that loads back
// (a number typed as 1e39 was saved as "inf", which the preset then refused), and its
// other numbers are left as they were, to the bit.
TEST_F(Presets, AnyRecordKeptToItsFieldsSavesAsAPresetThatLoadsBack)
{
    const float handed[] = {INFINITY, -INFINITY, NAN, FLT_MAX, -FLT_MAX, 300.0f / 255.0f, -0.5f, 91.0f, 1e-40f};
    const struct {
        const RecordTable& table;
        void* (*record)();
    } records[] = {
        {light_table, [] { return static_cast<void*>(&Lights[1]); }},
        {material_table, [] { return static_cast<void*>(&Materials[3]); }},
    };
    for (const auto& r : records) {
        for (int i = 0; i < r.table.field_count; ++i) {
            const RecordField& f = r.table.fields[i];
            for (const float value : handed) {
                if (f.kind == FieldKind::LightType && !(value >= -1e9f && value <= 1e9f))
                    continue;  // a GLint holds no such number
                const float given = f.kind == FieldKind::LightType ? std::floor(value) : value;
                use_scene_records();
                set_field_value(r.record(), f, f.count - 1, given);
                const Snapshot handed_over;
                clamp_to_fields(r.record(), r.table);
                const Snapshot kept;
                const std::string text = preset_text();
                EXPECT_EQ(same_bytes(kept, handed_over), std::isfinite(given) && given >= f.low && given <= f.high)
                    << f.name << " handed " << given << " kept " << field_value(r.record(), f, f.count - 1);

                use_scene_records();
                std::string error;
                EXPECT_TRUE(apply_preset_text(text, "kept.txt", error))
                    << f.name << " handed " << given << ": " << error;
                EXPECT_TRUE(same_bytes(Snapshot(), kept)) << f.name << " handed " << given;
            }
        }
    }
}

TEST(FloatText, ShortestTextThatReadsBackTheSameFloat)
{
    EXPECT_EQ(float_text(0.66f), "0.66");
    EXPECT_EQ(float_text(-6.0f), "-6");
    EXPECT_EQ(float_text(-0.0f), "-0");
    EXPECT_EQ(float_text(1e-5f), "1e-05");
    // Eight digits are needed: with seven the text would be 0.9999999, which reads back as the
    // neighbour 0.99999988.
    EXPECT_EQ(float_text(0.99999994f), "0.99999994");

    // Random finite bit patterns, subnormals included.
    std::mt19937 random(21);
    // The generator's seed is fixed, so a failing pattern comes up again on the next run.
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t bits = static_cast<std::uint32_t>(random());
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs have all exponent bits set, about one pattern in 256, and are
        // skipped.
        if (!std::isfinite(value))
            continue;
        const std::string text = float_text(value);
        const float back = std::strtof(text.c_str(), nullptr);
        // Comparing the bytes also tells -0 from 0, which a float comparison would not.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text << " for bits " << bits;
    }
}

// The scene's own records, formatted, are the very lines of app/lights.cpp, whatever
// line ends its checkout has.
TEST_F(Presets, CopyAsCppOfTheSceneIsTheSourceOfTheScene)
{
    const std::string source = read_text_file(std::string(SOURCE_DIR) + "/app/lights.cpp");
    ASSERT_FALSE(source.empty());
    for (std::size_t i = 0; i < Materials.size(); ++i)
        EXPECT_NE(source.find(material_as_cpp(i)), std::string::npos) << material_as_cpp(i);
    for (std::size_t i = 0; i < Lights.size(); ++i)
        EXPECT_NE(source.find(light_as_cpp(i)), std::string::npos) << light_as_cpp(i);
    const std::string all = records_as_cpp();
    EXPECT_NE(all.find(material_as_cpp(3)), std::string::npos);
    EXPECT_NE(all.find(light_as_cpp(3)), std::string::npos);
}

// Every number of a record's initialiser reads back as its float, bit for bit.
TEST_F(Presets, CopyAsCppKeepsEveryBit)
{
    use_awkward_records();
    // The order of these calls must match the order in which `expected` is filled below.
    const std::string text = light_as_cpp(0) + light_as_cpp(1) + light_as_cpp(2) + material_as_cpp(2);
    std::vector<float> numbers;
    // Jumps to the next digit or minus sign, reads a whole number there and goes on from its end.
    for (std::size_t at = 0; (at = text.find_first_of("-0123456789", at)) != std::string::npos;) {
        if (at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]))) {  // the 4 of vec4
            ++at;
            continue;
        }
        char* end = nullptr;
        // strtof takes the exponent with the number, so the minus in 1e-40 does not start a number
        // of its own.
        numbers.push_back(std::strtof(text.c_str() + at, &end));
        at = static_cast<std::size_t>(end - text.c_str());
    }
    std::vector<float> expected;
    for (std::size_t i = 0; i < 3; ++i) {
        const LightProperties& l = Lights[i];
        // `expected` follows the order of the initialiser, pad members included, because those are
        // written out as well.
        for (float f : l.pad1)
            expected.push_back(f);
        for (const vec4& v : {l.ambient, l.diffuse, l.specular, l.position, l.direction})
            for (int k = 0; k < 4; ++k)
                expected.push_back(v[k]);
        expected.insert(expected.end(), {l.spotCutoff, l.spotExponent, l.pad2[0], l.pad2[1]});
    }
    const MaterialProperties& m = Materials[2];
    for (const vec4& v : {m.ambient, m.diffuse, m.specular})
        for (int k = 0; k < 4; ++k)
            expected.push_back(v[k]);
    expected.insert(expected.end(), {m.shininess, m.pad[0], m.pad[1], m.pad[2]});
    // An assertion rather than an expectation, since the last loop uses one index for both
    // vectors.
    ASSERT_EQ(numbers.size(), expected.size()) << text;
    // The type, the one member that is no number, by its name.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(light_as_cpp(i).find(Lights[i].type == PointLight ? "{PointLight," : "{SpotLight,"),
                  std::string::npos)
            << light_as_cpp(i);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(std::memcmp(&numbers[i], &expected[i], sizeof(float)), 0) << i << ": " << numbers[i] << "\n" << text;
}

}  // namespace
