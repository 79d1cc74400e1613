#include "lab_input.h"

#include "debug_views.h"
#include "gui.h"
#include "input.h"
#include "lab_state.h"
#include "probe.h"
#include "scene.h"

// Choices of the keys:
// - While a panel field has the keyboard (Dear ImGui's WantCaptureKeyboard), every
//   key goes to the panel alone: typing "a" into a field never moves the camera.
// - F5, Tab, F6, F7 and F12 are not viewer keys: F5 reloads every file by hand, Tab
//   shows or hides the panel, F6 steps through the debug views, F7 switches the
//   light gizmos and F12 saves a picture of the scene; P, held, probes the pixel
//   under the mouse, as a Shift+click does (probe.h). Its release is taken even while
//   a field has the keyboard, so that a probe never stays on.

namespace {

bool reload_requested = false;

void lab_key_callback(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    lab_request_frames();
    if (action == GLFW_RELEASE && take_probe_key(key, action))
        return;
    if (gui_wants_keyboard())
        return;
    if (key == GLFW_KEY_F5 && action == GLFW_PRESS)
        reload_requested = true;
    else if (key == GLFW_KEY_TAB && action == GLFW_PRESS)
        lab_panel_shown = !lab_panel_shown;
    else if (take_view_key(key, action))  // F6, F7, F12: debug views, gizmos, picture
        return;
    else if (take_probe_key(key, action))
        return;
    else
        key_callback(window, key, scancode, action, mods);
}

void lab_framebuffer_size_callback(GLFWwindow* window, int width, int height)
{
    framebuffer_size_callback(window, width, height);
    lab_request_frames();
}

// The events that only wake the idle lab (Dear ImGui's backend reads them too).
void wake(GLFWwindow*) { lab_request_frames(); }
void wake_on_cursor(GLFWwindow*, double, double) { lab_request_frames(); }
void lab_button_callback(GLFWwindow* window, int button, int action, int mods)
{
    lab_request_frames();
    take_probe_click(window, button, action, mods);  // the viewer's buttons do nothing
}
void wake_on_char(GLFWwindow*, unsigned int) { lab_request_frames(); }
void wake_on_flag(GLFWwindow*, int) { lab_request_frames(); }

}  // namespace

void install_lab_callbacks(GLFWwindow* window)
{
    glfwGetFramebufferSize(window, &ww, &hh);
    glfwSetFramebufferSizeCallback(window, lab_framebuffer_size_callback);
    glfwSetKeyCallback(window, lab_key_callback);
    glfwSetMouseButtonCallback(window, lab_button_callback);
    glfwSetCursorPosCallback(window, wake_on_cursor);
    glfwSetScrollCallback(window, wake_on_cursor);
    glfwSetCharCallback(window, wake_on_char);
    glfwSetCursorEnterCallback(window, wake_on_flag);
    glfwSetWindowFocusCallback(window, wake_on_flag);
    glfwSetWindowRefreshCallback(window, wake);
}

bool take_reload_request()
{
    const bool requested = reload_requested;
    reload_requested = false;
    return requested;
}
