/* Preloaded by the lab's frame benchmark: once FRAME_SKIP seconds have passed since
 * the first swap (the warm-up, and time for the script's keys), it counts the frames
 * swapped over the next FRAME_SECONDS seconds, writes frames per second to the file
 * FRAME_OUT and ends the process with status 0. The same for any program that swaps
 * through GLFW, so the viewer and the lab are measured alike. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double seconds_now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double setting(const char *name, double fallback)
{
    const char *text = getenv(name);
    return text ? atof(text) : fallback;
}

void glfwSwapBuffers(void *window)
{
    static double first = 0.0, counting_since = 0.0;
    static long frames = 0;
    void *found = dlsym(RTLD_NEXT, "glfwSwapBuffers");
    void (*swap)(void *);
    memcpy(&swap, &found, sizeof swap);
    swap(window);

    const double now = seconds_now();
    if (first == 0.0)
        first = now;
    if (now - first < setting("FRAME_SKIP", 2.0))
        return;
    if (counting_since == 0.0) {
        counting_since = now;
        return;
    }
    ++frames;
    if (now - counting_since < setting("FRAME_SECONDS", 5.0))
        return;
    FILE *out = fopen(getenv("FRAME_OUT") ? getenv("FRAME_OUT") : "/dev/stderr", "w");
    if (out) {
        fprintf(out, "%.1f\n", (double)frames / (now - counting_since));
        fclose(out);
    }
    fflush(NULL);
    _exit(0);
}
