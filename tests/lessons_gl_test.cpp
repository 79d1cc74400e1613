// The lessons' checks, in a hidden window's context with the scene's models read from
// a copy of the data files: every lesson's reference passes its own check and the
// previous lesson's fails it; every start draws as the answer it starts from; lesson
// 7's reference draws exactly the shipped pair's pictures; a table of the wrong answers
// learners write, each failing in the view and with the share of pixels it should;
// every pair meets the viewer's contract; the offscreen drawing leaves the lab's state
// as it was, and the region labels mark a spot light's cone and edge where they are.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "camera.h"
#include "data_files.h"
#include "gl_context.h"
#include "images.h"
#include "lesson_check.h"
#include "lesson_files.h"
#include "lifecycle.h"
#include "lights.h"
#include "models.h"
#include "offscreen_scene.h"
#include "picture_diff.h"
#include "program_names.h"
#include "records.h"
#include "region_labels.h"
#include "scene.h"
#include "scene_probes.h"
#include "shader_contract.h"
#include "temp_files.h"
#include "whole_file.h"

namespace fs = std::filesystem;

namespace {

template <typename Row>
std::string case_name(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// A table row is shown by its name.
template <typename Row>
void print_row(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// ---- the scene, once for the process ----

// The scene as the lab starts it, in a copy of the data files (the models are read
// from ../models) before anything has moved; the repository's lessons.
struct LessonScene {
    TempDir data = copy_data_files("run");
    std::vector<LessonFolder> lessons;
    std::map<int, LessonCheck> checks;  // by lesson, each drawn once

    LessonScene()
    {
        test_window();
        fs::current_path(data.file("run"));
        build_geometry();
        build_materials();
        build_lights();
        set_fixed_gl_state();
        note_scene_start();
        std::vector<std::string> problems;
        lessons = find_lessons(SOURCE_DIR "/lessons", problems);
    }
};

LessonScene& scene()
{
    static LessonScene the_scene;
    return the_scene;
}

const LessonFolder& lesson(int number)
{
    const LessonFolder* found = lesson_numbered(scene().lessons, number);
    if (!found)
        throw std::runtime_error("no lesson " + std::to_string(number) + " in " SOURCE_DIR "/lessons");
    return *found;
}

std::string read(const std::string& path)
{
    std::string text;
    read_whole_file(path, text);
    return text;
}

// A pair's texts: a lesson's (`pair`) or any.
struct Pair {
    std::string vertex, fragment;
};
Pair lesson_pair(int number, LessonPair pair)
{
    return {read(lesson_shader(lesson(number), pair, 0)), read(lesson_shader(lesson(number), pair, 1))};
}
Pair shipped_pair() { return {read(SOURCE_DIR "/lighting.vert"), read(SOURCE_DIR "/lighting.frag")}; }

// The pair's program as the lab takes it (its files written to a folder, as a learner
// saves them), or 0 with the problems in `problems`.
GLuint build(const Pair& pair, std::vector<std::string>& problems)
{
    const TempDir dir;
    const std::string files[2] = {write_file(dir.path(), "lighting.vert", pair.vertex),
                                  write_file(dir.path(), "lighting.frag", pair.fragment)};
    return build_pair_from_files(files, problems);
}

// Lesson `number`'s check, its reference drawn the first time it is asked for.
const LessonCheck& check_of(int number)
{
    auto found = scene().checks.find(number);
    if (found != scene().checks.end())
        return found->second;
    std::vector<std::string> problems;
    const GLuint reference = build(lesson_pair(number, LessonPair::Reference), problems);
    LessonCheck check;
    if (!reference || !start_lesson_check(check, names_of(reference)))
        throw std::runtime_error("lesson " + std::to_string(number) + "'s reference does not build");
    return scene().checks.emplace(number, check).first->second;
}

// The Image of a picture (which is bottom row first), for save_failure.
Image as_image(const Picture& picture)
{
    Image image;
    image.width = picture.width;
    image.height = picture.height;
    const size_t row = static_cast<size_t>(picture.width) * 3;
    for (int y = picture.height - 1; y >= 0; --y)
        image.rgb.insert(image.rgb.end(), picture.rgb.begin() + static_cast<long>(row) * y,
                         picture.rgb.begin() + static_cast<long>(row) * (y + 1));
    return image;
}

// `pair` under lesson `number`'s check, one difference per view; a view that differs
// has its picture saved as NAME-view-K under the build tree's failure folder, and
// `saved` says where.
std::vector<PictureDifference> grade(const Pair& pair, int number, const std::string& name, std::string& saved)
{
    std::vector<std::string> problems;
    const GLuint program = build(pair, problems);
    EXPECT_NE(program, 0u) << name << ": " << (problems.empty() ? "" : problems[0]);
    if (!program)
        return {};
    const LessonCheck& check = check_of(number);
    const std::vector<PictureDifference> views = run_lesson_check(check, names_of(program));
    for (int view = 0; view < kGradingViews; ++view) {
        if (view_passes(views[static_cast<size_t>(view)]))
            continue;
        const Picture picture = draw_scene_offscreen(check.target, names_of(program), grading_state(view));
        saved += " " + save_failure(as_image(picture), name + "-view-" + std::to_string(view + 1));
    }
    glDeleteProgram(program);
    return views;
}

std::string lines_of(const std::vector<PictureDifference>& views)
{
    std::string lines;
    for (const std::string& line : describe_check(views))
        lines += line + "\n";
    return lines;
}

TEST(Lessons, ElevenAreFound)
{
    ASSERT_EQ(scene().lessons.size(), 11u);
    for (int number = 1; number <= 11; ++number)
        EXPECT_EQ(scene().lessons[static_cast<size_t>(number - 1)].number, number);
}

// ---- each step ----

struct StepCase {
    std::string name;
    int lesson;
    int starts_from;  // the lesson whose answer its start pair is; 0 for none
};

void PrintTo(const StepCase& row, std::ostream* os) { print_row(row, os); }

class LessonStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(LessonStep, ItsReferencePassesAndThePreviousAnswerFails)
{
    const StepCase& c = GetParam();
    std::string saved;
    const auto own = grade(lesson_pair(c.lesson, LessonPair::Reference), c.lesson, c.name + "-reference", saved);
    EXPECT_TRUE(check_passes(own)) << lines_of(own) << "saved:" << saved;
    if (c.lesson == 1)
        return;
    const auto previous =
        grade(lesson_pair(c.lesson - 1, LessonPair::Reference), c.lesson, c.name + "-previous", saved);
    ASSERT_EQ(previous.size(), static_cast<size_t>(kGradingViews));
    EXPECT_FALSE(check_passes(previous)) << "lesson " << c.lesson - 1 << "'s answer passes lesson " << c.lesson;
    double most = 0.0;
    for (const PictureDifference& view : previous)
        most = std::max(most, differing_percent(view));
    EXPECT_GE(most, 0.5) << lines_of(previous);
}

TEST_P(LessonStep, ItsStartDrawsAsTheAnswerItStartsFromAndFailsItsOwnCheck)
{
    const StepCase& c = GetParam();
    const Pair start = lesson_pair(c.lesson, LessonPair::Start);
    std::string saved;
    const auto own = grade(start, c.lesson, c.name + "-start", saved);
    EXPECT_FALSE(own.empty() || check_passes(own)) << "lesson " << c.lesson << "'s start passes it";
    if (c.starts_from == 0)
        return;
    const auto from = grade(start, c.starts_from, c.name + "-start-as-" + std::to_string(c.starts_from), saved);
    EXPECT_TRUE(check_passes(from)) << lines_of(from) << "saved:" << saved;
}

const StepCase step_cases[] = {
    {"flat_colour", 1, 0}, {"ambient", 2, 1},      {"diffuse", 3, 2},      {"specular", 4, 3},
    {"four_lights", 5, 4}, {"spot_cone", 6, 5},    {"spot_falloff", 7, 6}, {"blinn_phong", 8, 7},
    {"gouraud", 9, 7},     {"attenuation", 10, 7}, {"gamma", 11, 7},
};
INSTANTIATE_TEST_SUITE_P(Table, LessonStep, ::testing::ValuesIn(step_cases), case_name<StepCase>);

TEST(Lessons, Lesson7sReferenceDrawsExactlyTheShippedPairsPictures)
{
    std::vector<std::string> problems;
    const GLuint shipped = build(shipped_pair(), problems);
    ASSERT_NE(shipped, 0u);
    const LessonCheck& check = check_of(7);
    for (int view = 0; view < kGradingViews; ++view) {
        const Picture picture = draw_scene_offscreen(check.target, names_of(shipped), grading_state(view));
        const PictureDifference d = compare_pictures(picture, check.reference[static_cast<size_t>(view)],
                                                     check.regions[static_cast<size_t>(view)], 0);
        EXPECT_EQ(d.differing, 0) << "view " << view + 1 << ": " << d.where << "; saved as "
                                  << save_failure(as_image(picture), "shipped-view-" + std::to_string(view + 1));
    }
    glDeleteProgram(shipped);
}

// ---- the wrong answers learners write ----

struct WrongCase {
    std::string name;
    int lesson;
    int stage;                 // 0 the vertex shader, 1 the fragment shader
    std::string right, wrong;  // the reference's text, and what the learner wrote in its place
    int view;                  // the first view that fails, from 1
    double least, most;        // the share of its pixels that differ, in percent
    std::string where;
};

void PrintTo(const WrongCase& row, std::ostream* os) { print_row(row, os); }

class WrongAnswer : public ::testing::TestWithParam<WrongCase> {};

TEST_P(WrongAnswer, FailsWithItsViewAndShareNamed)
{
    const WrongCase& c = GetParam();
    Pair pair = lesson_pair(c.lesson, LessonPair::Reference);
    std::string& text = c.stage == 0 ? pair.vertex : pair.fragment;
    const size_t at = text.find(c.right);
    ASSERT_NE(at, std::string::npos) << "lesson " << c.lesson << "'s reference has no \"" << c.right << "\"";
    text.replace(at, c.right.size(), c.wrong);

    std::string saved;
    const std::vector<PictureDifference> views = grade(pair, c.lesson, c.name, saved);
    ASSERT_EQ(views.size(), static_cast<size_t>(kGradingViews));
    EXPECT_FALSE(check_passes(views));
    int first = 0;
    while (first < kGradingViews && view_passes(views[static_cast<size_t>(first)]))
        ++first;
    ASSERT_LT(first, kGradingViews) << "every view passes";
    EXPECT_EQ(first + 1, c.view) << lines_of(views) << "saved:" << saved;
    const PictureDifference& d = views[static_cast<size_t>(first)];
    EXPECT_GE(differing_percent(d), c.least) << lines_of(views) << "saved:" << saved;
    EXPECT_LE(differing_percent(d), c.most) << lines_of(views) << "saved:" << saved;
    EXPECT_EQ(d.where, c.where) << lines_of(views) << "saved:" << saved;
    const std::string line = describe_view(first + 1, kGradingViews, d);
    EXPECT_EQ(line.rfind("view " + std::to_string(c.view) + " of 6 differs on ", 0), 0u) << line;
    const std::string named = " (" + c.where + ")";
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), named.size())), named) << line;
}

const char* const kObjects = "the white sphere, the red cube and the acrylic octahedron";
const char* const kCutoff =
    "    float along_axis = dot(-L, normalize(light.direction.xyz));\n"
    "    if (along_axis < cos(radians(light.spotCutoff)))\n"
    "        return 0.0;\n"
    "    return pow(along_axis, light.spotExponent);";
const char* const kExponentFirst =
    "    float along_axis = pow(dot(-L, normalize(light.direction.xyz)), light.spotExponent);\n"
    "    if (along_axis < cos(radians(light.spotCutoff)))\n"
    "        return 0.0;\n"
    "    return along_axis;";

const WrongCase wrong_cases[] = {
    {"ambient_for_the_colour", 1, 1, "frag_colour = Materials[Material].diffuse;",
     "frag_colour = Materials[Material].ambient;", 1, 0.8, 1.6, kObjects},
    {"acrylic_opaque", 1, 1, "frag_colour = Materials[Material].diffuse;",
     "frag_colour = vec4(Materials[Material].diffuse.rgb, 1.0);", 1, 0.2, 0.5, "the acrylic octahedron"},
    {"ambient_without_the_material", 2, 1, "vec3 colour = light.ambient.rgb * m.ambient.rgb;",
     "vec3 colour = light.ambient.rgb;", 5, 15.0, 28.0, "the wooden base"},
    {"n_dot_l_without_max", 3, 1, "float diffuse = max(dot(N, L), 0.0);", "float diffuse = dot(N, L);", 5, 2.5, 4.5,
     "the sides turned away from a light"},
    {"light_direction_reversed", 3, 1, "vec3 L = normalize(light.position.xyz - world_position);",
     "vec3 L = normalize(world_position - light.position.xyz);", 1, 18.0, 33.0, "the wooden base"},
    {"normal_not_normalised", 3, 1, "vec3 N = normalize(world_normal);", "vec3 N = world_normal;", 1, 3.5, 7.0,
     "the wooden base"},
    {"reflect_with_the_wrong_sign", 4, 1, "reflect(-L, N)", "reflect(L, N)", 1, 4.0, 7.5, "the highlights"},
    {"eye_position_inside_the_scene", 4, 1, "vec3 V = normalize(EyePosition);",
     "vec3 V = normalize(EyePosition - world_position);", 1, 4.0, 7.5, "the highlights"},
    {"light_switches_ignored", 5, 1, "        if (LightOn[i] != 1)\n            continue;\n", "", 2, 20.0, 38.0,
     "the wooden base"},
    {"ambient_left_out", 5, 1, "colour += light.ambient.rgb * m.ambient.rgb\n                + ", "colour += ", 5, 15.0,
     28.0, "the wooden base"},
    {"cutoff_in_degrees_against_a_cosine", 6, 1, "if (along_axis < cos(radians(light.spotCutoff)))",
     "if (along_axis < light.spotCutoff)", 1, 1.6, 3.2, "inside the spot lights' cones"},
    {"cosine_of_degrees", 6, 1, "cos(radians(light.spotCutoff))", "cos(light.spotCutoff)", 1, 15.0, 28.0,
     "the wooden base"},
    {"exponent_before_the_cutoff_test", 7, 1, kCutoff, kExponentFirst, 1, 1.5, 3.0, "inside the spot lights' cones"},
    {"ambient_in_the_cone_only", 7, 1, "colour += light.ambient.rgb * m.ambient.rgb",
     "colour += s * light.ambient.rgb * m.ambient.rgb", 5, 15.0, 28.0, "the wooden base"},
    {"half_vector_from_l_minus_v", 8, 1, "normalize(L + V)", "normalize(L - V)", 1, 6.5, 12.5, "the highlights"},
    {"four_times_the_shininess", 8, 1, "V)), 0.0), m.shininess)", "V)), 0.0), 4.0 * m.shininess)", 1, 6.5, 12.5,
     "the highlights"},
    {"normal_not_turned", 9, 0, "vec3 N = normalize(mat3(normal_matrix) * vNormal);", "vec3 N = normalize(vNormal);", 2,
     0.1, 0.4, "the acrylic octahedron"},
    {"lit_in_view_space", 9, 0, "vec3 world_position = world.xyz;",
     "vec3 world_position = (camera_matrix * world).xyz;", 1, 15.0, 29.0, "the wooden base"},
    {"spot_lights_attenuated", 10, 1, "    if (light.type != PointLight)\n        return 1.0;\n", "", 1, 1.4, 3.0,
     "inside the spot lights' cones"},
    {"ambient_attenuated", 10, 1, "colour += light.ambient.rgb * m.ambient.rgb",
     "colour += attenuation(light) * light.ambient.rgb * m.ambient.rgb", 5, 15.0, 28.0, "the wooden base"},
    {"sum_left_linear", 11, 1, "vec4(to_srgb(min(colour, vec3(1.0))), m.diffuse.a)",
     "vec4(min(colour, vec3(1.0)), m.diffuse.a)", 1, 16.0, 29.0, "the wooden base"},
    {"decoded_with_2_2", 11, 1, "pow((c + 0.055) / 1.055, vec3(2.4))", "pow(c, vec3(2.2))", 1, 9.0, 17.0,
     "the wooden base"},
};
INSTANTIATE_TEST_SUITE_P(Table, WrongAnswer, ::testing::ValuesIn(wrong_cases), case_name<WrongCase>);

// ---- every pair held to the contract ----

TEST(Lessons, EveryPairMeetsTheContractAsTheLabsOwnPairsDo)
{
    for (const LessonFolder& folder : scene().lessons) {
        for (LessonPair which : {LessonPair::Start, LessonPair::Reference}) {
            const Pair pair = lesson_pair(folder.number, which);
            const std::string name = folder.name + (which == LessonPair::Start ? " start" : " reference");
            std::vector<std::string> problems;
            const GLuint program = build(pair, problems);
            ASSERT_NE(program, 0u) << name << ": " << (problems.empty() ? "" : problems[0]);
            std::string faults;
            for (const ContractFinding& finding : check_shader_contract(program, pair.vertex, pair.fragment))
                if (finding.grade != ContractGrade::Note)
                    faults += std::string(contract_grade_word(finding.grade)) + ": " + finding.text + "\n";
            EXPECT_EQ(faults, "") << name;
            glDeleteProgram(program);
        }
    }
}

TEST(Lessons, APairThatBreaksTheContractIsRefusedWithItsLine)
{
    Pair pair = lesson_pair(3, LessonPair::Reference);
    pair.fragment.replace(pair.fragment.find("uniform int Material;"), 21, "uniform int Materal;");
    for (size_t at = pair.fragment.find("[Material]"); at != std::string::npos; at = pair.fragment.find("[Material]"))
        pair.fragment.replace(at, 10, "[Materal]");
    std::vector<std::string> problems;
    EXPECT_EQ(build(pair, problems), 0u);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].rfind("contract: error: uniform Materal is never set; did you mean Material?", 0), 0u)
        << problems[0];
}

// ---- the offscreen drawing ----

TEST(OffscreenScene, LeavesTheLabsStateAsItWas)
{
    scene();
    const SceneState before = current_scene_state();
    SceneState lab = before;
    lab.azimuth = 10.0f;
    lab.light_on[2] = 0;
    lab.lights[1].diffuse = vec4(0.5f, 0.25f, 0.0f, 1.0f);
    put_scene_state(lab);
    const GLuint lab_lights = LightBuffers;
    const int lab_ww = ww = 321, lab_hh = hh = 123;
    glViewport(1, 2, 321, 123);
    std::vector<std::string> problems;
    const GLuint program = build(lesson_pair(7, LessonPair::Reference), problems);
    ASSERT_NE(program, 0u);

    const LessonCheck& check = check_of(7);
    const Picture picture = draw_scene_offscreen(check.target, names_of(program), grading_state(2));
    EXPECT_EQ(picture.width, kGradingWidth);
    EXPECT_EQ(picture.rgb.size(), static_cast<size_t>(kGradingWidth * kGradingHeight * 3));

    const SceneState after = current_scene_state();
    EXPECT_EQ(after.azimuth, 10.0f);
    EXPECT_EQ(after.elevation, before.elevation);
    EXPECT_EQ(after.light_on[2], 0);
    EXPECT_EQ(after.cube_pos, before.cube_pos);
    EXPECT_EQ(after.pyr_ang, before.pyr_ang);
    EXPECT_EQ(after.lights[1].diffuse, vec4(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(eye, compute_eye());
    EXPECT_EQ(LightBuffers, lab_lights);
    EXPECT_EQ(ww, lab_ww);
    EXPECT_EQ(hh, lab_hh);
    GLint viewport[4] = {}, framebuffer = -1;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{1, 2, 321, 123}));
    EXPECT_EQ(framebuffer, 0);
    // The lab's own light buffer still holds the scene's records.
    std::vector<LightProperties> in_buffer(Lights.size());
    glBindBuffer(GL_UNIFORM_BUFFER, LightBuffers);
    glGetBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(in_buffer.size() * sizeof(LightProperties)),
                       in_buffer.data());
    EXPECT_EQ(in_buffer[1].diffuse, scene_lights()[1].diffuse);
    glDeleteProgram(program);
    put_scene_state(before);
}

// ---- the region labels ----

// The label at a world point on the floor in view `view` (the pixels are bottom row first).
const std::uint8_t* label_at(const LessonCheck& check, int view, vec3 world)
{
    const SceneState state = grading_state(view);
    const Spot spot = on_screen(world, {state.azimuth, state.elevation}, kGradingWidth, kGradingHeight);
    const Picture& labels = check.regions[static_cast<size_t>(view)];
    const size_t row = static_cast<size_t>(kGradingHeight - 1 - spot.y);
    return &labels.rgb[(row * kGradingWidth + static_cast<size_t>(spot.x)) * 3];
}

TEST(RegionLabels, MarkTheBlueSpotLightsConeAndItsEdgeOnTheFloor)
{
    const LessonCheck& check = check_of(7);
    const int view = 2;  // the spot lights alone, from nearly overhead
    // The blue spot light stands 4 units above (6, 0, 0): its 20-degree cone meets the
    // floor 4 tan 20 = 1.456 units from there (1.4 is 19.3 degrees off its axis, 1.55
    // 21.2, both within 1.5 of the cut-off).
    const struct {
        float z;
        int regions;
    } along[] = {{0.9f, SpotCone}, {1.4f, SpotCone | SpotEdge}, {1.55f, SpotEdge}, {2.2f, 0}};
    for (const auto& point : along) {
        const std::uint8_t* label = label_at(check, view, vec3(6.0f, 0.0f, point.z));
        ASSERT_EQ(label[0], 1) << "z " << point.z << ": not the wooden base";
        EXPECT_EQ(label[1] & (SpotCone | SpotEdge), point.regions) << "z " << point.z;
    }
    // The white light is off in this view: nothing is turned away from it.
    EXPECT_EQ(label_at(check, view, vec3(-3.0f, 0.0f, 2.0f))[1] & TurnedAway, 0);
}

}  // namespace
