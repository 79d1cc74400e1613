// The shader loader in a real context, watched through GLEW's entry points.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gl_context.h"
#include "program.h"
#include "shader_contract.h"
#include "shader_loader.h"
#include "temp_files.h"

namespace {

// What the loader asked of the GL, in order.
struct GlCalls {
    // Deletions of program 0 are not counted, because the GL ignores them.
    int programs_created = 0, programs_deleted = 0;
    // The names are kept in call order, so comparing the two vectors checks that the same shaders
    // were deleted, once each and in the order of their creation.
    std::vector<GLuint> shaders_created, shaders_deleted;
    std::vector<std::string> sources;  // as handed to glShaderSource
    std::vector<std::string> events;   // "delete shader", "program log"
};
// Global because the GL's entry points are plain functions with no argument to carry a recorder.
// SetUp clears it for each fixture test.
GlCalls calls;

// GLEW's entry points are variables holding function pointers, so they can be swapped. The
// originals are kept here, for the wrappers to call and for TearDown to put back.
PFNGLCREATEPROGRAMPROC real_create_program;
PFNGLDELETEPROGRAMPROC real_delete_program;
PFNGLCREATESHADERPROC real_create_shader;
PFNGLDELETESHADERPROC real_delete_shader;
PFNGLSHADERSOURCEPROC real_shader_source;
PFNGLGETPROGRAMINFOLOGPROC real_program_log;

// Like the other wrappers, it records the call and passes it on, so the loader works with real GL
// objects.
GLuint APIENTRY create_program()
{
    ++calls.programs_created;
    return real_create_program();
}
void APIENTRY delete_program(GLuint program)
{
    // Adds 1 for a real program and 0 for program 0.
    calls.programs_deleted += program != 0;
    real_delete_program(program);
}
GLuint APIENTRY create_shader(GLenum type)
{
    // The real call comes first because the name to record is its result.
    const GLuint shader = real_create_shader(type);
    calls.shaders_created.push_back(shader);
    return shader;
}
void APIENTRY delete_shader(GLuint shader)
{
    // Shader 0 is silently ignored by the GL, so deleting it is no event.
    if (shader != 0) {
        calls.shaders_deleted.push_back(shader);
        calls.events.push_back("delete shader");
    }
    real_delete_shader(shader);
}
void APIENTRY shader_source(GLuint shader, GLsizei count, const GLchar* const* text, const GLint* length)
{
    // Copies the first string up to its terminating null; `count` and `length` are passed on but
    // not recorded.
    calls.sources.emplace_back(text[0]);
    real_shader_source(shader, count, text, length);
}
void APIENTRY program_log(GLuint program, GLsizei size, GLsizei* length, GLchar* log)
{
    calls.events.push_back("program log");
    real_program_log(program, size, length, log);
}

const char* kVertex = "#version 410 core\nin vec4 vPosition;\nvoid main() { gl_Position = vPosition; }\n";
const char* kFragment = "#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";

// Routes six GL entry points through the recorders above and runs each test from a build directory
// inside its own temporary root. A test writes its shaders with `put`, loads them with `load`,
// then checks `calls` and `printed`.
class ShaderLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because GLEW's pointers are set only once it has been initialised in a
        // current context, and they are saved below.
        test_window();
        calls = GlCalls{};
        // All the originals are saved before any is replaced. Saving one after its replacement
        // would make the wrapper call itself without end.
        real_create_program = glCreateProgram;
        real_delete_program = glDeleteProgram;
        real_create_shader = glCreateShader;
        real_delete_shader = glDeleteShader;
        real_shader_source = glShaderSource;
        real_program_log = glGetProgramInfoLog;
        glCreateProgram = create_program;
        glDeleteProgram = delete_program;
        glCreateShader = create_shader;
        glDeleteShader = delete_shader;
        glShaderSource = shader_source;
        glGetProgramInfoLog = program_log;
        // The loader's messages name the files as given, so work from root/build
        // as the viewer does and give it "../" paths.
        ASSERT_EQ(mkdir((root + "/build").c_str(), 0755), 0);
        // The working directory belongs to the whole process, so it is remembered for TearDown.
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        ASSERT_EQ(chdir((root + "/build").c_str()), 0);
    }
    void TearDown() override
    {
        // Later tests without this fixture use the same pointers, so the originals have to go
        // back.
        glCreateProgram = real_create_program;
        glDeleteProgram = real_delete_program;
        glCreateShader = real_create_shader;
        glDeleteShader = real_delete_shader;
        glShaderSource = real_shader_source;
        glGetProgramInfoLog = real_program_log;
        // TearDown runs before the members are destroyed, so the process has left root/build by
        // the time `dir` goes.
        ASSERT_EQ(chdir(old_dir), 0);
    }

    // Writes into the root, one level above the working directory, which is why `pair` uses "../"
    // paths.
    void put(const std::string& name, const std::string& text) { write_file(dir.path(), name, text); }

    // Loads the shaders that `entries` names (paths from root/build, such as `pair`),
    // keeping what the loader prints in `printed`; returns the program.
    GLuint load(ShaderFileEntry (&entries)[3])
    {
        // googletest allows one stderr capture at a time, so each must be ended before the next
        // begins.
        testing::internal::CaptureStderr();
        const GLuint program = LoadShaders(entries);
        printed = testing::internal::GetCapturedStderr();
        return program;
    }

    TempDir dir;
    // Has to stay after `dir`: members are initialised in the order of their declaration.
    const std::string root = dir.path();
    std::string printed;
    char old_dir[4096];
    // The GL_NONE entry ends the list. The last member of an entry holds its shader's name, and
    // tests of failed loads check that it is 0 afterwards.
    ShaderFileEntry pair[3] = {
        {GL_VERTEX_SHADER, "../lighting.vert", 0},
        {GL_FRAGMENT_SHADER, "../lighting.frag", 0},
        {GL_NONE, nullptr, 0},
    };
};

// One message: `head`, then the GL's log, then a newline.
::testing::AssertionResult message_with_log(const std::string& printed, const std::string& head)
{
    // The text must be more than one character longer than `head`, which leaves room for the
    // newline and at least one character of log. For the 23 characters of "Shader linking failed:
    // " that means 25 or more.
    if (printed.compare(0, head.size(), head) != 0 || printed.size() <= head.size() + 1 || printed.back() != '\n')
        return ::testing::AssertionFailure() << "printed: " << printed;
    return ::testing::AssertionSuccess();
}

// Moves on by one character after a match, so overlapping matches count: "aa" is found twice in
// "aaa".
int count_of(const std::string& text, const std::string& word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST_F(ShaderLoaderTest, NullListMakesNoProgram)
{
    EXPECT_EQ(LoadShaders(nullptr), 0u);
    EXPECT_EQ(calls.programs_created, 0);
}

// One file of the pair missing: the loader stops there, quietly, and deletes every
// shader it made (the vertex shader already compiled when the fragment file is the
// one missing).
struct MissingCase {
    const char* name;
    const char* present;       // the file that is there
    const char* present_text;  // and its text
    // Includes the shader of the missing file, because the loader creates the object before it
    // reads the text.
    size_t shaders_created;
    size_t sources;  // texts handed to the GL
};

// Without the vertex file, one shader exists and no text was handed over. Without the fragment
// file, two shaders exist and the vertex text has already gone to the GL.
const MissingCase kMissingCases[] = {
    {"vertex", "lighting.frag", kFragment, 1, 0},
    {"fragment", "lighting.vert", kVertex, 2, 1},
};

class MissingFileTest : public ShaderLoaderTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingFileTest, DeletesEveryShaderQuietly)
{
    put(GetParam().present, GetParam().present_text);
    EXPECT_EQ(load(pair), 0u);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(calls.shaders_created.size(), GetParam().shaders_created);
    // Equal vectors mean that nothing was left over and nothing was deleted twice.
    EXPECT_EQ(calls.shaders_deleted, calls.shaders_created);
    EXPECT_EQ(calls.sources.size(), GetParam().sources);
    EXPECT_EQ(pair[0].shader, 0u);
    EXPECT_EQ(pair[1].shader, 0u);
}

std::string missing_case_name(const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Missing, MissingFileTest, ::testing::ValuesIn(kMissingCases), missing_case_name);

TEST_F(ShaderLoaderTest, CompileErrorNamesTheFileThenTheLog)
{
    put("lighting.vert", kVertex);
    // The semicolon after vec4(1.0) is left out on purpose, to make a syntax error in the second
    // file of the pair.
    put("lighting.frag", "#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0) }\n");
    EXPECT_EQ(load(pair), 0u);
    EXPECT_TRUE(message_with_log(printed, "Shader compilation failed:(../lighting.frag) "));
    EXPECT_EQ(count_of(printed, "Shader compilation failed:"), 1);
    EXPECT_EQ(calls.shaders_deleted, calls.shaders_created);
    // The program object already exists when a compile fails, so the loader has to delete it as
    // well.
    EXPECT_EQ(calls.programs_deleted, 1);
}

TEST_F(ShaderLoaderTest, LinkErrorPrintsTheLogAfterDeletingTheShaders)
{
    put("lighting.vert", kVertex);
    // A fragment shader without main compiles but does not link.
    put("lighting.frag", "#version 410 core\nout vec4 colour;\nvoid paint() { colour = vec4(1.0); }\n");
    EXPECT_EQ(load(pair), 0u);
    EXPECT_TRUE(message_with_log(printed, "Shader linking failed: "));
    // The link log belongs to the program, so it can still be read after both shaders are gone.
    const std::vector<std::string> order = {"delete shader", "delete shader", "program log"};
    EXPECT_EQ(calls.events, order);
    EXPECT_EQ(pair[0].shader, 0u);
    EXPECT_EQ(pair[1].shader, 0u);
}

TEST_F(ShaderLoaderTest, EmptyFileReachesTheCompilerAsEmptyText)
{
    put("lighting.vert", "");
    put("lighting.frag", kFragment);
    // The returned program is not checked; the test is about the text that reaches the GL.
    load(pair);
    // One text only: the loader stops at the vertex shader, so the fragment's text is never handed
    // over.
    ASSERT_EQ(calls.sources.size(), 1u);
    EXPECT_EQ(calls.sources[0], "");
}

TEST_F(ShaderLoaderTest, CrLfFileReachesTheCompilerByteForByte)
{
    // The carriage returns must survive the reading; a loader that translated line ends would hand
    // over a shorter text.
    const std::string vertex =
        "#version 410 core\r\nin vec4 vPosition;\r\nvoid main() { gl_Position = vPosition; }\r\n";
    put("lighting.vert", vertex);
    put("lighting.frag", kFragment);
    EXPECT_NE(load(pair), 0u);
    ASSERT_EQ(calls.sources.size(), 2u);
    EXPECT_EQ(calls.sources[0], vertex);
    EXPECT_EQ(calls.shaders_deleted, calls.shaders_created);
}

TEST_F(ShaderLoaderTest, DirectoryAsShaderFileFailsCleanly)
{
    // A directory with the shader's name can be found but not read as text, and must end as
    // quietly as a missing file.
    ASSERT_EQ(mkdir((root + "/lighting.vert").c_str(), 0755), 0);
    put("lighting.frag", kFragment);
    EXPECT_EQ(load(pair), 0u);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(calls.shaders_deleted, calls.shaders_created);
}

// BuildProgram, from texts: the stages that report a log, in order, and nothing left
// behind but a linked program.
struct BuildCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    std::vector<int> reported;  // 0 vertex, 1 fragment, 2 the link
};

// Like the fragment text below it, this lacks the semicolon after vec4(1.0) and so has a syntax
// error.
const char* kVertexNoCompile = "#version 410 core\nvoid main() { gl_Position = vec4(1.0) }\n";
const char* kFragmentNoCompile = "#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0) }\n";
const char* kFragmentNoMain = "#version 410 core\nout vec4 colour;\nvoid paint() { colour = vec4(1.0); }\n";

// With both texts broken, stages 0 and 1 are both reported, so a failed vertex stage does not stop
// the fragment stage from being compiled. Stage 2 is then absent: no link is reported after a
// failed compile.
const BuildCase kBuildCases[] = {
    {"good_pair", kVertex, kFragment, {}},
    {"vertex_does_not_compile", kVertexNoCompile, kFragment, {0}},
    {"fragment_does_not_compile", kVertex, kFragmentNoCompile, {1}},
    {"neither_compiles", kVertexNoCompile, kFragmentNoCompile, {0, 1}},
    {"link_fails", kVertex, kFragmentNoMain, {2}},
};

class BuildProgramTest : public ShaderLoaderTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BuildProgramTest, ReportsEachFailingStageAndLeavesNothingBehind)
{
    const BuildCase& c = GetParam();
    std::vector<int> reported;
    std::vector<std::string> logs;
    // The position in this array is the stage number that the callback receives.
    const char* const sources[2] = {c.vertex, c.fragment};
    const GLuint program = BuildProgram(sources, [&](int stage, const std::string& log) {
        reported.push_back(stage);
        logs.push_back(log);
    });
    EXPECT_EQ(reported, c.reported);
    for (const std::string& log : logs)
        EXPECT_FALSE(log.empty());
    // Both shaders are created in all the cases, even when the first does not compile.
    ASSERT_EQ(calls.shaders_created.size(), 2u);
    EXPECT_EQ(calls.shaders_deleted, calls.shaders_created);
    EXPECT_EQ(program != 0, c.reported.empty());
    // The program is either returned or deleted, never both.
    EXPECT_EQ(calls.programs_deleted, program ? 0 : 1);
    if (program) {
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // Goes through the recorder and raises `programs_deleted`, so it has to follow the check
        // above.
        glDeleteProgram(program);
    }
}

std::string build_case_name(const ::testing::TestParamInfo<BuildCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, BuildProgramTest, ::testing::ValuesIn(kBuildCases), build_case_name);

TEST(ShippedShaders, LinkAndOfferTheWholeInterface)
{
    lighting_program = shipped_program();
    ASSERT_NE(lighting_program, 0u);
    look_up_lighting_names();
    for (int i = 0; i < shader_contract_size; ++i)
        EXPECT_NE(lighting_lookup(i), -1) << shader_contract[i].name;  // a block's GL_INVALID_INDEX reads -1
    EXPECT_NE(lighting_lights_block_idx, GL_INVALID_INDEX);
    EXPECT_NE(lighting_materials_block_idx, GL_INVALID_INDEX);

    // The blocks hold four records of the records' sizes.
    GLint size = 0;
    glGetActiveUniformBlockiv(lighting_program, lighting_lights_block_idx, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    EXPECT_EQ(size, 448);
    glGetActiveUniformBlockiv(lighting_program, lighting_materials_block_idx, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    EXPECT_EQ(size, 256);
}

// The live lab grades every reload while the viewer runs: the grading must leave the
// viewer's own lookups as they are.
TEST(ShaderContract, GradesTheShippedPairCleanAndLeavesTheViewersLookupsAlone)
{
    const GLuint program = shipped_program();
    ASSERT_NE(program, 0u);
    std::vector<GLint> kept;
    for (int i = 0; i < shader_contract_size; ++i) {
        kept.push_back(lighting_lookup(i));
        set_lighting_lookup(i, 77);
    }
    const std::vector<ContractFinding> findings =
        check_shader_contract(program, read_file(std::string(SOURCE_DIR) + "/lighting.vert"),
                              read_file(std::string(SOURCE_DIR) + "/lighting.frag"));
    for (const ContractFinding& f : findings)
        ADD_FAILURE() << contract_grade_word(f.grade) << ": " << f.text;
    for (int i = 0; i < shader_contract_size; ++i) {
        EXPECT_EQ(lighting_lookup(i), 77) << shader_contract[i].name;
        set_lighting_lookup(i, kept[static_cast<size_t>(i)]);
    }
    glDeleteProgram(program);

    const std::vector<ContractFinding> unlinked = check_shader_contract(0, "", "");
    ASSERT_EQ(unlinked.size(), 1u);
    EXPECT_EQ(unlinked[0].grade, ContractGrade::Error);
}

}  // namespace
