// The frame-time readout: the CPU time of building a frame, and its GPU time through
// GL_TIME_ELAPSED queries where the GL has them (sampled while the panel shows), read
// back a few frames late from a ring of queries so that the CPU never waits for the GPU.
#pragma once

extern double frame_cpu_ms;   // smoothed over recent frames; 0 before the first
extern double frame_gpu_ms;   // the same; negative while no query has answered
extern bool frame_gpu_timed;  // false where the GL has no timer queries

// Around the GL work of one frame (the scene and the windows over it).
void begin_frame_timing();
void end_frame_timing();
