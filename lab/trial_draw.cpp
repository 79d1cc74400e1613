#include "trial_draw.h"

#include <GLFW/glfw3.h>

#include <string>

#include "banner.h"
#include "builtin_shaders.h"
#include "drawing.h"
#include "lab_values.h"
#include "offscreen_scene.h"
#include "program.h"
#include "program_names.h"
#include "report.h"
#include "scene.h"
#include "scene_values.h"

// Choices:
// - One offscreen target (offscreen_scene.h), colour and depth as the window's, as
//   large as the window and made again when the window outgrows it; a trial draws the window's picture
//   into it, with the window's viewport and projection, behind a scissor for each
//   patch.
// - Each draw is timed from after a glFinish (earlier work is not the trial's) to its
//   fence, waited for at most kTrialWaitSeconds.

namespace {

SceneTarget target;  // offscreen_scene.h's colour and depth, as large as the window

void fit_target()
{
    if (target.framebuffer && ww <= target.width && hh <= target.height)
        return;
    if (target.framebuffer)
        delete_scene_target(target);
    target = make_scene_target(ww, hh);
}

// The scene as the window shows it, in the shape's patches, each behind a scissor.
// display() sets the frame's projection and view, behind an empty scissor; the patches
// are then cleared and drawn with no flush between them, so that a tiling renderer
// draws them all at once, in parallel, as it draws the window's frame.
void draw_patches(const ProgramNames& names, const TrialShape& shape)
{
    if (shape.width >= ww && shape.height >= hh) {
        display_with(names);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    draw_with(names, [&shape] {
        display();
        for (int row = 0; row < shape.across; ++row) {
            for (int column = 0; column < shape.across; ++column) {
                const int x = (column * ww / shape.across + (ww / shape.across - shape.width) / 2) / kBlock * kBlock;
                const int y = (row * hh / shape.across + (hh / shape.across - shape.height) / 2) / kBlock * kBlock;
                glScissor(x, y, shape.width, shape.height);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                render_scene();
            }
        }
    });
    glDisable(GL_SCISSOR_TEST);
}

TrialDraw timed_draw(const ProgramNames& names, const TrialShape& shape)
{
    fit_target();
    glFinish();
    const double start = glfwGetTime();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    draw_patches(names, shape);
    const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const GLenum waited =
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, static_cast<GLuint64>(kTrialWaitSeconds * 1e9));
    TrialDraw d;
    d.shape = shape;
    d.seconds = glfwGetTime() - start;
    d.finished = waited == GL_ALREADY_SIGNALED || waited == GL_CONDITION_SATISFIED;
    glDeleteSync(fence);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return d;
}

// The lab's plainest program, the baseline of the trial: the shipped vertex shader and
// the normals view's fragment shader, drawn once untimed when built, so that no
// baseline counts the driver's compile of it.
const ProgramNames& plainest()
{
    static ProgramNames names;
    static bool built = false;
    if (!built) {
        built = true;
        names = names_of(build_builtin_program("plainest", shipped_vertex_source, view_fragment_source(1).c_str()));
        timed_draw(names, {1, kBlock, kBlock});
    }
    return names;
}

TrialBaselines baselines;  // the plainest program's times, for the window's size

// The values the learner's program was last tried with, and that program.
LabValues trusted;
GLuint trusted_program = 0;

}  // namespace

TrialVerdict try_program(GLuint program, TrialOf what)
{
    if (ww <= 0 || hh <= 0)
        return {};  // a minimised window draws nothing
    const ProgramNames names = names_of(program);
    return run_trial(
        [&names](const TrialShape& shape, bool plain) { return timed_draw(plain ? plainest() : names, shape); },
        baselines, ww, hh, what);
}

void guard_values()
{
    if (!lighting_program)
        return;
    if (lighting_program != trusted_program) {  // tried with these values as it swapped in
        trusted = current_values();
        trusted_program = lighting_program;
        return;
    }
    const std::string change = first_change(trusted);
    if (change.empty())
        return;
    const TrialVerdict verdict = try_program(lighting_program, TrialOf::NewValues);
    if (!verdict.too_slow) {
        trusted = current_values();
        if (!values_report.headline.empty())
            clear_report(values_report);
        return;
    }
    restore_values(trusted);
    publish(values_report, false, "The change to " + change + " is undone: your program " + slow_frame(verdict),
            {trial_measure(verdict)});
}
