// The lab's own shader pairs, built into the program so that they draw whatever the
// learner's files hold: the shipped lighting pair (embedded from lighting.vert and
// lighting.frag at build time), the debug views' fragment shader, the gizmos' pair
// and the pair that marks the pixels that are not finite.
#pragma once

#include <GL/glew.h>

#include <string>

extern const char* const shipped_vertex_source;
extern const char* const shipped_fragment_source;

// The debug view's fragment shader for `view` (1 normals, 2 N.L, 3 diffuse, 4
// specular, 5 spot factor): it meets the lighting pair's contract (the same names,
// blocks and records) and shows that one part of the lighting.
constexpr int kViewShaders = 5;
std::string view_fragment_source(int view);

// The probe's fragment shader (probe.h), from the same source as the views': the
// figures of the lighting at one pixel, into four float targets, the surface's with
// the uniform ProbeLight -1 and light i's with i.
std::string probe_fragment_source();

// The region labels' fragment shader (region_labels.h), from the same source as the
// views': which object each pixel shows and which lights' regions it lies in.
std::string region_label_fragment_source();

// The gizmos: world-space points drawn through view_proj, each moved on screen by a
// pixel offset (a marker's corners), in one colour per draw.
extern const char* const gizmo_vertex_source;
extern const char* const gizmo_fragment_source;

// The marks of the pixels that are not finite: a triangle over the whole window (its
// corners from gl_VertexID, no attributes), each pixel tested in `picture`, the
// learner's frame drawn into a float target: NaN in any channel shows as magenta
// (1, 0, 1), an infinity (and no NaN) as cyan (0, 1, 1), any other pixel as the grey
// of its brightness, halved, so that no mark is mistaken for a colour of the picture.
extern const char* const not_finite_vertex_source;
extern const char* const not_finite_fragment_source;

// A linked program from the two texts; 0, with the compiler's log on standard error
// under `name`, when they do not build (a built-in pair that does not is a fault of
// the lab, which then leaves that part undrawn).
GLuint build_builtin_program(const char* name, const char* vertex, const char* fragment);
