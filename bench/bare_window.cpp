// The same window and context as the viewer, drawing nothing: clear and swap.
#include "window.h"

int main()
{
    GLFWwindow* window = CreateWindow("Sparkveil");
    if (!window)
        return 1;
    glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
    while (!glfwWindowShouldClose(window)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfwPollEvents();
        glfwSwapBuffers(window);
    }
    glfwTerminate();
    return 0;
}
