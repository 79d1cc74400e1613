#include "frame_timing.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "lab_state.h"

double frame_cpu_ms = 0.0;
double frame_gpu_ms = -1.0;
bool frame_gpu_timed = false;

namespace {

// Choices:
// - The GPU is timed only while the panel shows the figure, and then one frame in
//   eight: with llvmpipe a timer query around every frame costs about a tenth of the
//   frame rate (make bench), and a readout needs no more.
// - Four queries in flight is more than a GL queues frames ahead; a frame whose
//   query slot is still busy goes untimed rather than waiting.
constexpr int kSampleEvery = 8;
constexpr int kQueries = 4;
GLuint queries[kQueries] = {};
bool pending[kQueries] = {};
int next_query = 0;
bool timing_this_frame = false;
bool started = false;
int frames_to_sample = 0;  // frames until the next timed one
double cpu_start = 0.0;

// A readout steady enough to read: each new figure moves it a tenth of the way.
void smooth(double& shown, double sample) { shown = shown <= 0.0 ? sample : shown + 0.1 * (sample - shown); }

// Takes every answer that has arrived, oldest first, without waiting for the rest.
void collect_answers()
{
    for (int k = 0; k < kQueries; ++k) {
        const int i = (next_query + k) % kQueries;
        if (!pending[i])
            continue;
        GLint available = 0;
        glGetQueryObjectiv(queries[i], GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available)
            return;
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &nanoseconds);
        pending[i] = false;
        smooth(frame_gpu_ms, static_cast<double>(nanoseconds) * 1e-6);
    }
}

}  // namespace

void begin_frame_timing()
{
    cpu_start = glfwGetTime();
    if (!started) {
        started = true;
        frame_gpu_timed = GLEW_VERSION_3_3 || GLEW_ARB_timer_query;
        if (frame_gpu_timed)
            glGenQueries(kQueries, queries);
    }
    timing_this_frame = false;
    if (!frame_gpu_timed || !lab_panel_shown)
        return;
    collect_answers();
    if (frames_to_sample-- > 0 || pending[next_query])
        return;
    frames_to_sample = kSampleEvery - 1;
    glBeginQuery(GL_TIME_ELAPSED, queries[next_query]);
    timing_this_frame = true;
}

void end_frame_timing()
{
    if (timing_this_frame) {
        glEndQuery(GL_TIME_ELAPSED);
        pending[next_query] = true;
        next_query = (next_query + 1) % kQueries;
    }
    smooth(frame_cpu_ms, (glfwGetTime() - cpu_start) * 1000.0);
}
