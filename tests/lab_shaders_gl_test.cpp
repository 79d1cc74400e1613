// The lab's own shader pairs, in a hidden window's context: the shipped pair it
// embeds is the repository's files as they are, and every debug view's pair, the
// split's and the gizmos' build; the views' and the split's meet the viewer's shader
// contract as the learner's pair must (no errors, no warnings).
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "builtin_shaders.h"
#include "gl_context.h"
#include "shader_contract.h"
#include "temp_files.h"

namespace {

TEST(LabShaders, TheEmbeddedPairIsTheRepositorysFiles)
{
    EXPECT_EQ(shipped_vertex_source, read_file(SOURCE_DIR "/lighting.vert"));
    EXPECT_EQ(shipped_fragment_source, read_file(SOURCE_DIR "/lighting.frag"));
}

// The findings that are errors or warnings, one a line.
std::string faults(const std::vector<ContractFinding>& findings)
{
    std::string lines;
    for (const ContractFinding& finding : findings)
        if (finding.grade != ContractGrade::Note)
            lines += std::string(contract_grade_word(finding.grade)) + ": " + finding.text + "\n";
    return lines;
}

TEST(LabShaders, EveryViewMeetsTheContract)
{
    ASSERT_NE(test_window(), nullptr);
    struct Pair {
        std::string name, vertex, fragment;
        std::string faults;  // the probe's own uniform, which the lab sets
    };
    std::vector<Pair> pairs = {{"shipped", shipped_vertex_source, shipped_fragment_source, ""}};
    for (int view = 1; view <= kViewShaders; ++view)
        pairs.push_back({"view " + std::to_string(view), shipped_vertex_source, view_fragment_source(view), ""});
    pairs.push_back({"probe", shipped_vertex_source, probe_fragment_source(),
                     "warning: uniform ProbeLight is never set by the viewer, so it is 0\n"});
    for (const Pair& pair : pairs) {
        const GLuint program = build_builtin_program(pair.name.c_str(), pair.vertex.c_str(), pair.fragment.c_str());
        ASSERT_NE(program, 0u) << pair.name;
        EXPECT_EQ(faults(check_shader_contract(program, pair.vertex, pair.fragment)), pair.faults) << pair.name;
        glDeleteProgram(program);
    }
}

TEST(LabShaders, TheNotFiniteMarksBuild)
{
    ASSERT_NE(test_window(), nullptr);
    const GLuint program = build_builtin_program("marks", not_finite_vertex_source, not_finite_fragment_source);
    EXPECT_NE(program, 0u);
    EXPECT_GE(glGetUniformLocation(program, "picture"), 0);
    glDeleteProgram(program);
}

TEST(LabShaders, TheGizmosPairBuilds)
{
    ASSERT_NE(test_window(), nullptr);
    const GLuint program = build_builtin_program("gizmo", gizmo_vertex_source, gizmo_fragment_source);
    EXPECT_NE(program, 0u);
    for (const char* name : {"view_proj", "pixel_size", "colour"})
        EXPECT_GE(glGetUniformLocation(program, name), 0) << name;
    glDeleteProgram(program);
}

}  // namespace
