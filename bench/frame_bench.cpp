// Frames per second of the viewer's frame, in the viewer's own window and display,
// against a bare loop (clear and swap) and against the same six draws with every
// redundant state change dropped. Run from build/ so that the data files are found.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "lifecycle.h"
#include "stdout_capture.h"
#include "window.h"

namespace {

GLFWwindow* window = nullptr;

// The GL entry points as GLEW loaded them, and a state cache in front of the ones the
// frame calls, which passes a call on only when it changes something.
struct RealEntryPoints {
    PFNGLUSEPROGRAMPROC use_program;
    PFNGLUNIFORMMATRIX4FVPROC uniform_matrix;
    PFNGLUNIFORMBLOCKBINDINGPROC block_binding;
    PFNGLBINDBUFFERRANGEPROC bind_range;
    PFNGLUNIFORM3FVPROC uniform3fv;
    PFNGLUNIFORM1IPROC uniform1i;
    PFNGLUNIFORM1IVPROC uniform1iv;
    PFNGLBINDVERTEXARRAYPROC bind_vertex_array;
    PFNGLBINDBUFFERPROC bind_buffer;
    PFNGLVERTEXATTRIBPOINTERPROC attrib_pointer;
    PFNGLENABLEVERTEXATTRIBARRAYPROC enable_attrib;
} real;

GLuint current_program = 0, current_vao = 0, current_array_buffer = 0;
std::map<GLint, std::vector<unsigned char>> uniform_values;
std::map<std::tuple<GLuint, GLuint>, GLuint> block_bindings;
std::map<GLuint, std::tuple<GLuint, GLintptr, GLsizeiptr>> ranges;
std::map<std::tuple<GLuint, GLuint>, GLuint> attrib_buffers;  // (vao, index) -> buffer
std::map<std::tuple<GLuint, GLuint>, bool> attrib_enabled;

bool changes(GLint location, const void* data, size_t bytes)
{
    std::vector<unsigned char> value(static_cast<const unsigned char*>(data),
                                     static_cast<const unsigned char*>(data) + bytes);
    auto found = uniform_values.find(location);
    if (found != uniform_values.end() && found->second == value)
        return false;
    uniform_values[location] = value;
    return true;
}

void APIENTRY lean_use_program(GLuint p)
{
    if (p != current_program)
        real.use_program(current_program = p);
}
void APIENTRY lean_uniform_matrix(GLint l, GLsizei n, GLboolean t, const GLfloat* v)
{
    if (changes(l, v, 64 * static_cast<size_t>(n)))
        real.uniform_matrix(l, n, t, v);
}
void APIENTRY lean_block_binding(GLuint p, GLuint block, GLuint binding)
{
    auto key = std::make_tuple(p, block);
    auto found = block_bindings.find(key);
    if (found == block_bindings.end() || found->second != binding) {
        block_bindings[key] = binding;
        real.block_binding(p, block, binding);
    }
}
void APIENTRY lean_bind_range(GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size)
{
    auto value = std::make_tuple(buffer, offset, size);
    auto found = ranges.find(index);
    if (found == ranges.end() || found->second != value) {
        ranges[index] = value;
        real.bind_range(target, index, buffer, offset, size);
    }
}
void APIENTRY lean_uniform3fv(GLint l, GLsizei n, const GLfloat* v)
{
    if (changes(l, v, 12 * static_cast<size_t>(n)))
        real.uniform3fv(l, n, v);
}
void APIENTRY lean_uniform1i(GLint l, GLint v)
{
    if (changes(l, &v, sizeof v))
        real.uniform1i(l, v);
}
void APIENTRY lean_uniform1iv(GLint l, GLsizei n, const GLint* v)
{
    if (changes(l, v, 4 * static_cast<size_t>(n)))
        real.uniform1iv(l, n, v);
}
void APIENTRY lean_bind_vertex_array(GLuint vao)
{
    if (vao != current_vao)
        real.bind_vertex_array(current_vao = vao);
}
void APIENTRY lean_bind_buffer(GLenum target, GLuint buffer)
{
    if (target != GL_ARRAY_BUFFER || buffer != current_array_buffer)
        real.bind_buffer(target, buffer);
    if (target == GL_ARRAY_BUFFER)
        current_array_buffer = buffer;
}
void APIENTRY lean_attrib_pointer(GLuint i, GLint size, GLenum type, GLboolean norm, GLsizei stride, const void* p)
{
    auto key = std::make_tuple(current_vao, i);
    auto found = attrib_buffers.find(key);
    if (found == attrib_buffers.end() || found->second != current_array_buffer) {
        attrib_buffers[key] = current_array_buffer;
        real.attrib_pointer(i, size, type, norm, stride, p);
    }
}
void APIENTRY lean_enable_attrib(GLuint i)
{
    auto key = std::make_tuple(current_vao, i);
    if (!attrib_enabled[key]) {
        attrib_enabled[key] = true;
        real.enable_attrib(i);
    }
}

void use_real_entry_points()
{
    glUseProgram = real.use_program;
    glUniformMatrix4fv = real.uniform_matrix;
    glUniformBlockBinding = real.block_binding;
    glBindBufferRange = real.bind_range;
    glUniform3fv = real.uniform3fv;
    glUniform1i = real.uniform1i;
    glUniform1iv = real.uniform1iv;
    glBindVertexArray = real.bind_vertex_array;
    glBindBuffer = real.bind_buffer;
    glVertexAttribPointer = real.attrib_pointer;
    glEnableVertexAttribArray = real.enable_attrib;
}

void use_lean_entry_points()
{
    current_program = current_vao = current_array_buffer = 0;
    real.use_program(0);
    real.bind_vertex_array(0);
    real.bind_buffer(GL_ARRAY_BUFFER, 0);
    uniform_values.clear();
    block_bindings.clear();
    ranges.clear();
    attrib_buffers.clear();
    attrib_enabled.clear();
    glUseProgram = lean_use_program;
    glUniformMatrix4fv = lean_uniform_matrix;
    glUniformBlockBinding = lean_block_binding;
    glBindBufferRange = lean_bind_range;
    glUniform3fv = lean_uniform3fv;
    glUniform1i = lean_uniform1i;
    glUniform1iv = lean_uniform1iv;
    glBindVertexArray = lean_bind_vertex_array;
    glBindBuffer = lean_bind_buffer;
    glVertexAttribPointer = lean_attrib_pointer;
    glEnableVertexAttribArray = lean_enable_attrib;
}

// One iteration of the viewer's frame loop.
void viewer_frame() { run_frame(window); }

void bare_frame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwPollEvents();
    glfwSwapBuffers(window);
}

void frames(benchmark::State& state, void (*frame)(), bool lean)
{
    if (lean)
        use_lean_entry_points();
    for (auto _ : state)
        frame();
    glFinish();
    use_real_entry_points();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

bool start_viewer_state()
{
    window = CreateWindow("Sparkveil");
    if (!window)
        return false;
    start_scene(window);
    real = {glUseProgram, glUniformMatrix4fv, glUniformBlockBinding, glBindBufferRange, glUniform3fv, glUniform1i,
            glUniform1iv, glBindVertexArray, glBindBuffer, glVertexAttribPointer, glEnableVertexAttribArray};
    return true;
}

// Start-up prints its progress; the measurements are not about the console.
bool start_quietly()
{
    const StdoutCapture quiet(StdoutCapture::Keep::Nothing);
    return start_viewer_state();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!start_quietly())
        return 1;
    benchmark::RegisterBenchmark("frame/bare_clear_and_swap", frames, bare_frame, false)->UseRealTime();
    benchmark::RegisterBenchmark("frame/viewer", frames, viewer_frame, false)->UseRealTime();
    benchmark::RegisterBenchmark("frame/viewer_without_redundant_state", frames, viewer_frame, true)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    glfwTerminate();
}
