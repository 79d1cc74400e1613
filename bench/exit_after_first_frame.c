/* Preloaded by the start-up benchmark: the process ends as soon as its first frame
 * has been swapped, so its running time is its time to the first frame. What it
 * printed is flushed first, so a pipe still receives it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

void glfwSwapBuffers(void *window)
{
    void *found = dlsym(RTLD_NEXT, "glfwSwapBuffers");
    void (*swap)(void *);
    memcpy(&swap, &found, sizeof swap);
    swap(window);
    fflush(NULL);
    _exit(0);
}
