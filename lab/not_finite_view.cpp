#include "not_finite_view.h"

#include <GL/glew.h>

#include "builtin_shaders.h"
#include "drawing.h"
#include "scene.h"

// Choices:
// - The float target is made when the view is first drawn, and again when the window
//   has changed size; its depth buffer is its own.
// - The learner's frame is drawn with the viewer's blending, as in the window: a NaN or
//   an infinity blended over what is behind stays one.

namespace {

GLuint target = 0, picture = 0, depth = 0;
int target_width = 0, target_height = 0;
GLuint marks = 0, no_attributes = 0;  // the marks' program and its vertex array (no attributes)
GLint picture_loc = -1;
bool built = false;

void fit_target()
{
    if (target && target_width == ww && target_height == hh)
        return;
    if (!target) {
        glGenFramebuffers(1, &target);
        glGenTextures(1, &picture);
        glGenRenderbuffers(1, &depth);
    }
    target_width = ww;
    target_height = hh;
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, ww, hh, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, ww, hh);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void build_marks()
{
    built = true;
    marks = build_builtin_program("not-finite marks", not_finite_vertex_source, not_finite_fragment_source);
    picture_loc = glGetUniformLocation(marks, "picture");
    glGenVertexArrays(1, &no_attributes);
}

}  // namespace

void draw_not_finite_view()
{
    if (!built)
        build_marks();
    fit_target();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    display();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!marks)
        return;  // the lab's own pair did not build (said on standard error)

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(marks);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glUniform1i(picture_loc, 0);
    glBindVertexArray(no_attributes);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}
