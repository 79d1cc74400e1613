// What the pixel probe found at one pixel (probe.h reads it back from the lab's probe
// program): the surface, each light's figures there, and the colour the learner's
// program wrote; their sum, and the text the console and the panel show. No GL.
#pragma once

#include <glm/glm.hpp>
#include <string>

constexpr int kProbeLights = 4;  // the scene's lights, as the lights' block holds them

struct ProbeLightFigures {
    bool on;
    float n_dot_l, r_dot_v, spot;          // N.L and R.V as dot products (not clamped), the spot factor s
    glm::vec3 ambient, diffuse, specular;  // La * Ma, s * Ld * Md * max(N.L, 0), s * Ls * Ms * max(R.V, 0)^shininess
};

struct ProbeReading {
    int x = 0, y = 0;                        // window pixels, x right and y down from the top-left corner
    bool surface = false;                    // an object shows there (else the background)
    std::string object;                      // "the slab"
    std::string material;                    // "Wood"
    glm::vec3 position{0.0f}, normal{0.0f};  // world space; the normal of unit length
    ProbeLightFigures lights[kProbeLights] = {};
    const char* light_names[kProbeLights] = {};
    glm::vec4 drawn{0.0f};  // the learner's program's output there (not blended)
};

// The terms of the lights that are on, added up as lighting.frag adds them (and then
// clamps to 1).
glm::vec3 probe_sum(const ProbeReading& r);

// The figures, a line for the surface, one for each light and one for the sum against
// the colour drawn, as the console prints them:
//     Probe at (213, 301): the slab, Wood, at -3.0012 0 1.9987, normal 0 1 0
//       light 0 white point, on: N.L 0.811234, R.V 0.2312, spot 1, ambient 0 0 0, ...
//       the lights that are on add up to ...; your program wrote ...
std::string probe_text(const ProbeReading& r);
