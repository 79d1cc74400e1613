/*
 * Turns window events into changes of the shared scene state, which the next frame reads. Keys
 * switch animations and lights and move the camera angles, from which the eye is computed anew; a
 * resize updates the viewport and the stored size together.
 */
#include "input.h"

#include <GL/glew.h>

#include "camera.h"
#include "lights.h"
#include "scene.h"

namespace {

void toggle(GLint& light_switch) { light_switch = light_switch == 0 ? 1 : 0; }

}  // namespace

void key_callback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/)
{
    const bool press = action == GLFW_PRESS;

    if (key == GLFW_KEY_ESCAPE)
        glfwSetWindowShouldClose(window, GLFW_TRUE);

    if (key == GLFW_KEY_V && press)
        cube_slide = !cube_slide;
    if (key == GLFW_KEY_B && press)
        sphere_bounce = !sphere_bounce;
    if (key == GLFW_KEY_N && press)
        pyr_spin = !pyr_spin;

    if (key == GLFW_KEY_0 && press)
        toggle(lightOn[0]);
    if (key == GLFW_KEY_1 && press)
        toggle(lightOn[1]);
    if (key == GLFW_KEY_2 && press)
        toggle(lightOn[2]);
    if (key == GLFW_KEY_3 && press)
        toggle(lightOn[3]);

    // The orbit keys step on press, repeat and release alike.
    if (key == GLFW_KEY_A) {
        azimuth = azimuth + daz;
        // With a step of 5, for example, 358 becomes 363 and wraps to 3.
        if (azimuth > 360)
            azimuth = azimuth - 360;
    } else if (key == GLFW_KEY_D) {
        azimuth = azimuth - daz;
        if (azimuth < 0)
            azimuth = azimuth + 360;
    }
    if (key == GLFW_KEY_W) {
        elevation = elevation + del;
        // Beyond 180, or below 0, the sine in compute_eye would turn negative and throw the eye to
        // the opposite side, so the angle is put back to 179 or 1.
        if (elevation > 180)
            elevation = 179;
    } else if (key == GLFW_KEY_S) {
        elevation = elevation - del;
        if (elevation < 0)
            elevation = 1;
    }

    eye = compute_eye();
}

void framebuffer_size_callback(GLFWwindow* /*window*/, int width, int height)
{
    glViewport(0, 0, width, height);
    ww = width;
    hh = height;
}

void mouse_callback(GLFWwindow* /*window*/, int /*button*/, int /*action*/, int /*mods*/) {}
