#include "lab_input.h"

#include "debug_views.h"
#include "gui.h"
#include "input.h"
#include "lab_state.h"
#include "probe.h"

// Choices of the keys:
// - While a panel field is being typed into (Dear ImGui's WantTextInput), every key
//   goes to the panel alone: typing "a" into a field never moves the camera. A widget
//   held with the mouse, or a window Dear ImGui has focused, keeps no key from the
//   scene (its WantCaptureKeyboard would, Escape too).
// - A key's repeats and its release go where its press went: the Escape that leaves
//   a field (the panel's) does not end the lab when it is let go (the viewer ends on
//   any Escape event).
// - F5, Tab, F6, F7 and F12 are not viewer keys: F5 reloads every file by hand, Tab
//   shows or hides the panel, F6 steps through the debug views, F7 switches the
//   light gizmos and F12 saves a picture of the scene; P, held, probes the pixel
//   under the mouse, as a Shift+click does (probe.h).

namespace {

bool reload_requested = false;
bool pressed_into_field[GLFW_KEY_LAST + 1] = {};  // by key: its press went to the panel

// True when the event goes to the panel's field alone.
bool for_the_field(int key, int action)
{
    if (key < 0 || key > GLFW_KEY_LAST)
        return gui_field_typed_into();  // a key GLFW does not name: no viewer key
    bool& into_field = pressed_into_field[key];
    if (action == GLFW_PRESS)
        into_field = gui_field_typed_into();
    const bool field = into_field;
    if (action == GLFW_RELEASE)
        into_field = false;
    return field;
}

void lab_key_callback(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    lab_request_frames();
    if (for_the_field(key, action))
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

// The viewport and ww, hh follow the window's layout at the next frame (lab_loop.cpp).
void lab_framebuffer_size_callback(GLFWwindow*, int width, int height)
{
    lab_pixels_across = width;
    lab_pixels_down = height;
    lab_request_frames();
}

void lab_window_size_callback(GLFWwindow*, int width, int height)
{
    lab_window_width = width;
    lab_window_height = height;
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
    glfwGetWindowSize(window, &lab_window_width, &lab_window_height);
    glfwGetFramebufferSize(window, &lab_pixels_across, &lab_pixels_down);
    glfwSetFramebufferSizeCallback(window, lab_framebuffer_size_callback);
    glfwSetWindowSizeCallback(window, lab_window_size_callback);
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
