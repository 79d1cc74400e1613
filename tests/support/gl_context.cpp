#include "gl_context.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shader_loader.h"
#include "window.h"

GLFWwindow* test_window()
{
    static GLFWwindow* window = nullptr;
    if (window)
        return window;
    window = CreateHiddenContext(64, 64, "spotscene tests");
    if (!window) {
        std::fprintf(stderr, "tests: no OpenGL 4.1 core context (is DISPLAY set?)\n");
        std::abort();
    }
    return window;
}

OffscreenTarget make_offscreen_target(int width, int height)
{
    test_window();
    OffscreenTarget t;
    t.width = width;
    t.height = height;
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glGenRenderbuffers(1, &t.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, t.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glViewport(0, 0, width, height);
    return t;
}

void delete_offscreen_target(OffscreenTarget& t)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteRenderbuffers(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
    t = OffscreenTarget{};
}

Image read_target(const OffscreenTarget& t)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Image image;
    image.width = t.width;
    image.height = t.height;
    image.rgb.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 3);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<size_t>(y) * t.width + x) * 3 + c] =
                    rgba[(static_cast<size_t>(t.height - 1 - y) * t.width + x) * 4 + c];
    return image;
}

GLuint shipped_program()
{
    test_window();
    const std::string vert = std::string(SOURCE_DIR) + "/lighting.vert";
    const std::string frag = std::string(SOURCE_DIR) + "/lighting.frag";
    ShaderFileEntry entries[] = {
        {GL_VERTEX_SHADER, vert.c_str(), 0},
        {GL_FRAGMENT_SHADER, frag.c_str(), 0},
        {GL_NONE, nullptr, 0},
    };
    return LoadShaders(entries);
}
