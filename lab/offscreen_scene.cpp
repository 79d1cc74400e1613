#include "offscreen_scene.h"

#include <cstddef>

#include "camera.h"
#include "lights.h"
#include "scene.h"

namespace {

// Each variable of the scene with its field of SceneState, for copying either way:
// `copy(field, variable)`.
template <typename State, typename Copy>
void each_variable(State& s, Copy copy)
{
    copy(s.cube_slide, cube_slide);
    copy(s.sphere_bounce, sphere_bounce);
    copy(s.pyr_spin, pyr_spin);
    copy(s.cube_dir, cube_dir);
    copy(s.sphere_dir, sphere_dir);
    copy(s.cube_pos, cube_pos);
    copy(s.sphere_pos, sphere_pos);
    copy(s.pyr_ang, pyr_ang);
    copy(s.azimuth, azimuth);
    copy(s.elevation, elevation);
    copy(s.lights, Lights);
    copy(s.materials, Materials);
    for (int i = 0; i < 8; ++i)
        copy(s.light_on[i], lightOn[i]);
}

}  // namespace

SceneState current_scene_state()
{
    SceneState s;
    each_variable(s, [](auto& field, const auto& variable) { field = variable; });
    return s;
}

void put_scene_state(const SceneState& s)
{
    each_variable(s, [](const auto& field, auto& variable) { variable = field; });
    eye = compute_eye();
}

namespace {

GLuint renderbuffer(GLenum format, int width, int height, GLenum attachment)
{
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

template <typename Record>
void fill_buffer(GLuint buffer, const std::vector<Record>& records)
{
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(records.size() * sizeof(Record)), records.data(),
                 GL_STREAM_DRAW);
}

// The GL state the offscreen draw changes, and the window's framebuffer size.
struct Saved {
    SceneState scene = current_scene_state();
    int width = ww, height = hh;
    GLuint light_buffer = LightBuffers, material_buffer = MaterialBuffers;
    GLint framebuffer = 0, viewport[4] = {};
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    Saved()
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    void put_back() const
    {
        put_scene_state(scene);
        ww = width;
        hh = height;
        LightBuffers = light_buffer;
        MaterialBuffers = material_buffer;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
    }
};

}  // namespace

SceneTarget make_scene_target(int width, int height)
{
    SceneTarget t;
    t.width = width;
    t.height = height;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    t.colour = renderbuffer(GL_RGBA8, width, height, GL_COLOR_ATTACHMENT0);
    t.depth = renderbuffer(GL_DEPTH_COMPONENT24, width, height, GL_DEPTH_ATTACHMENT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glGenBuffers(1, &t.light_buffer);
    glGenBuffers(1, &t.material_buffer);
    return t;
}

void delete_scene_target(SceneTarget& t)
{
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteRenderbuffers(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
    glDeleteBuffers(1, &t.light_buffer);
    glDeleteBuffers(1, &t.material_buffer);
    t = SceneTarget{};
}

Picture draw_scene_offscreen(const SceneTarget& target, const ProgramNames& program, const SceneState& state)
{
    const Saved saved;
    put_scene_state(state);
    fill_buffer(target.light_buffer, state.lights);
    fill_buffer(target.material_buffer, state.materials);
    LightBuffers = target.light_buffer;
    MaterialBuffers = target.material_buffer;
    ww = target.width;
    hh = target.height;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    display_with(program);

    Picture picture;
    picture.width = target.width;
    picture.height = target.height;
    picture.rgb.resize(static_cast<size_t>(target.width) * static_cast<size_t>(target.height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    saved.put_back();
    return picture;
}
