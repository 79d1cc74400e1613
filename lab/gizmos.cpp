// Sections: the gizmos' shapes (world points, pixel offsets); their buffers and
// program; drawing.
//
// Choices:
// - Each light's gizmo is drawn in its diffuse colour, brightened to full strength
//   (white when it has none), at half that while the light is off; a point light's
//   marker is a 9-pixel square of that colour with a black rim, so that it shows on
//   any ground.
// - No depth test: a light behind an object or under the floor still shows.
// - A cone ray that never reaches the floor (the cone wider than the apex's horizon,
//   or an apex at or below the floor) ends kFarRay units from the apex.
#include "gizmos.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "builtin_shaders.h"
#include "lab_state.h"
#include "lights.h"
#include "records.h"
#include "scene.h"

bool lab_gizmos_shown = false;

namespace {

constexpr int kRingPoints = 64;
constexpr float kFarRay = 30.0f;
constexpr float kMarkerHalf = 4.5f;  // pixels

// ---- shapes ----

struct GizmoVertex {
    vec3 world;
    vec2 offset;  // pixels
};

struct Shape {
    GLenum mode;
    int first, count;
    vec4 colour;
};

std::vector<GizmoVertex> vertices;
std::vector<Shape> shapes;

void add_shape(GLenum mode, const std::vector<GizmoVertex>& points, vec4 colour)
{
    shapes.push_back({mode, static_cast<int>(vertices.size()), static_cast<int>(points.size()), colour});
    vertices.insert(vertices.end(), points.begin(), points.end());
}

vec4 gizmo_colour(const LightProperties& light, bool on)
{
    const vec3 c = vec3(light.diffuse);
    const float strongest = std::max(c.r, std::max(c.g, c.b));
    const vec3 full = strongest > 0.0f ? c / strongest : vec3(1.0f);
    return vec4(on ? full : 0.5f * full, 1.0f);
}

void add_marker(vec3 at, vec4 colour)
{
    const float f = kMarkerHalf, r = kMarkerHalf + 1.0f;
    add_shape(GL_TRIANGLE_FAN, {{at, {-f, -f}}, {at, {f, -f}}, {at, {f, f}}, {at, {-f, f}}}, colour);
    add_shape(GL_LINE_LOOP, {{at, {-r, -r}}, {at, {r, -r}}, {at, {r, r}}, {at, {-r, r}}}, vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

// Where the cone's edge ray along `ray` (unit) from `apex` meets the floor.
vec3 edge_end(vec3 apex, vec3 ray)
{
    if (apex.y > 0.0f && ray.y < 0.0f)
        return apex + ray * std::min(-apex.y / ray.y, kFarRay);
    return apex + ray * kFarRay;
}

void add_cone(const LightProperties& light, vec4 colour)
{
    const vec3 apex = vec3(light.position);
    const float length = glm::length(vec3(light.direction));
    const vec3 d = length > 0.0f ? vec3(light.direction) / length : vec3(0.0f, -1.0f, 0.0f);
    // Two unit vectors across the axis.
    const vec3 helper = std::fabs(d.y) < 0.9f ? vec3(0.0f, 1.0f, 0.0f) : vec3(1.0f, 0.0f, 0.0f);
    const vec3 u = glm::normalize(glm::cross(d, helper)), w = glm::cross(d, u);
    const float cutoff = glm::radians(light.spotCutoff);
    std::vector<GizmoVertex> ring, spokes;
    for (int k = 0; k < kRingPoints; ++k) {
        const float around = 2.0f * glm::pi<float>() * static_cast<float>(k) / kRingPoints;
        const vec3 ray = std::cos(cutoff) * d + std::sin(cutoff) * (std::cos(around) * u + std::sin(around) * w);
        ring.push_back({edge_end(apex, ray), vec2(0.0f)});
        if (k % (kRingPoints / 4) == 0) {
            spokes.push_back({apex, vec2(0.0f)});
            spokes.push_back(ring.back());
        }
    }
    add_shape(GL_LINE_LOOP, ring, colour);
    add_shape(GL_LINES, spokes, colour);
}

void build_shapes()
{
    vertices.clear();
    shapes.clear();
    for (GLuint i = 0; i < numLights && i < Lights.size(); ++i) {
        const LightProperties& light = Lights[i];
        const vec4 colour = gizmo_colour(light, lightOn[i] == 1);
        if (light.type == PointLight)
            add_marker(vec3(light.position), colour);
        else if (light.type == SpotLight)
            add_cone(light, colour);
    }
}

// ---- buffers and program ----

GLuint program = 0;
GLint view_proj_loc = -1, pixel_size_loc = -1, colour_loc = -1;
GLuint vao = 0, buffer = 0;
bool started = false;

void start()
{
    started = true;
    program = build_builtin_program("gizmo", gizmo_vertex_source, gizmo_fragment_source);
    if (!program)
        return;
    view_proj_loc = glGetUniformLocation(program, "view_proj");
    pixel_size_loc = glGetUniformLocation(program, "pixel_size");
    colour_loc = glGetUniformLocation(program, "colour");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLint world = glGetAttribLocation(program, "vWorld"), offset = glGetAttribLocation(program, "vOffset");
    glVertexAttribPointer(static_cast<GLuint>(world), 3, GL_FLOAT, GL_FALSE, sizeof(GizmoVertex), nullptr);
    glEnableVertexAttribArray(static_cast<GLuint>(world));
    glVertexAttribPointer(static_cast<GLuint>(offset), 2, GL_FLOAT, GL_FALSE, sizeof(GizmoVertex),
                          reinterpret_cast<const void*>(offsetof(GizmoVertex, offset)));
    glEnableVertexAttribArray(static_cast<GLuint>(offset));
}

}  // namespace

void show_gizmos(bool shown)
{
    lab_gizmos_shown = shown;
    std::printf("Light gizmos %s\n", shown ? "on" : "off");
    std::fflush(stdout);
    lab_request_frames();
}

void draw_gizmos()
{
    if (!started)
        start();
    if (!program)
        return;
    build_shapes();
    glUseProgram(program);
    glUniformMatrix4fv(view_proj_loc, 1, GL_FALSE, glm::value_ptr(proj_matrix * camera_matrix));
    glUniform2f(pixel_size_loc, 2.0f / static_cast<float>(ww), 2.0f / static_cast<float>(hh));
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GizmoVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    for (const Shape& shape : shapes) {
        glUniform4fv(colour_loc, 1, glm::value_ptr(shape.colour));
        glDrawArrays(shape.mode, shape.first, shape.count);
    }
    glEnable(GL_DEPTH_TEST);
}
