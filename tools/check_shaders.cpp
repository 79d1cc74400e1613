// check_shaders VERT FRAG
//
// Compiles and links a shader pair with the viewer's own loader in a hidden OpenGL
// 4.1 core context and grades it against the shader contract (shader_contract.h):
// one line per finding, "error: ", "warning: " or "note: " first; exit status 1 when
// there is an error (the viewer would draw wrongly), 0 otherwise.
//
// Choices:
// - Without a reachable display the tool runs itself again under "xvfb-run -a" (once;
//   the variable CHECK_SHADERS_UNDER_XVFB marks the second run); where xvfb-run is
//   missing it says how to run it.
// - The texts it grades are the files as the loader reads them (ReadShader), so the
//   layout qualifiers are read from what the compiler was given: each file is read
//   first as a regular file of at most kMaxShaderSourceBytes (a FIFO would hold the
//   loader up for good), and screened (screen_glsl) before any driver sees it.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "glsl_source.h"
#include "regular_file.h"
#include "shader_contract.h"
#include "shader_loader.h"
#include "tool_cli.h"
#include "window.h"

namespace {

const char* const kUsage = "check_shaders VERT FRAG";
const char* const kHelp =
    "Compiles and links the vertex shader VERT and the fragment shader FRAG as the\n"
    "viewer does (compiler and linker logs are printed as the viewer prints them), then\n"
    "grades it against what the viewer sends: every attribute, uniform and uniform block\n"
    "it uses with its GLSL type, and the std140 blocks LightBuffer and MaterialBuffer\n"
    "with the byte layout of the viewer's records.\n"
    "Prints one line per finding: an error where the viewer would draw wrongly, a warning\n"
    "for what the shaders read but the viewer never provides, a note for a name the\n"
    "shaders leave unused. Exit status 1 when there is an error, 0 otherwise.\n"
    "Needs a display; without one it runs itself under \"xvfb-run -a\".\n";
const ToolText kTool = {"check_shaders", kUsage, kHelp};
const char* const kUnderXvfb = "CHECK_SHADERS_UNDER_XVFB";

// The text of a shader file, or false (with its line) when it cannot be read or must
// not reach the driver.
bool read_source(const char* file, std::string& text)
{
    std::string why;
    const ReadRefusal refusal = read_regular_file(file, kMaxShaderSourceBytes, text, why);
    if (refusal == ReadRefusal::CannotOpen) {
        std::printf("error: cannot read %s: the viewer would run without shaders and draw nothing\n", file);
        return false;
    }
    if (refusal != ReadRefusal::None) {
        std::printf("error: cannot read %s: %s\n", file, why.c_str());
        return false;
    }
    const GlslRefusal screened = screen_glsl(text);
    if (screened.line == 0)
        return true;
    std::printf("error: %s:%d: %s: refused before the driver sees it\n", file, screened.line, screened.reason.c_str());
    return false;
}

int run(int argc, char** argv)
{
    if (argc != 3)
        return usage_error("needs a vertex and a fragment shader");

    const char* const files[2] = {argv[1], argv[2]};
    std::string sources[2];
    if (!read_source(files[0], sources[0]) || !read_source(files[1], sources[1]))
        return 1;
    if (!CreateHiddenContext(64, 64, kTool.name)) {
        glfwTerminate();
        rerun_under_xvfb(kUnderXvfb, argc, argv);
        return fail("no OpenGL 4.1 core context: without a display, run it as xvfb-run -a %s %s %s", argv[0], argv[1],
                    argv[2]);
    }

    ShaderFileEntry shaders[] = {
        {GL_VERTEX_SHADER, files[0], 0}, {GL_FRAGMENT_SHADER, files[1], 0}, {GL_NONE, nullptr, 0}};
    const GLuint program = LoadShaders(shaders);
    std::vector<ContractFinding> findings;
    if (program)
        findings = check_shader_contract(program, sources[0], sources[1]);
    glfwTerminate();
    if (!program) {
        std::printf("error: %s and %s do not compile or link (the log is above): the viewer would draw nothing\n",
                    files[0], files[1]);
        return 1;
    }

    bool errors = false;
    for (const ContractFinding& f : findings) {
        std::printf("%s: %s\n", contract_grade_word(f.grade), f.text.c_str());
        errors = errors || f.grade == ContractGrade::Error;
    }
    if (errors)
        return 1;
    if (findings.empty())
        std::printf(
            "%s and %s meet the viewer's shader contract: every name, type and block layout it uses is in "
            "place\n",
            files[0], files[1]);
    else
        std::printf("%s and %s meet the viewer's shader contract, with the warnings and notes above\n", files[0],
                    files[1]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tool_main(kTool, argc, argv, run); }
