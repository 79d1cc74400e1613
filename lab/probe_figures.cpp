#include "probe_figures.h"

#include <cstdio>

namespace {

std::string number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v));
    return text;
}

std::string numbers(glm::vec3 v) { return number(v.x) + " " + number(v.y) + " " + number(v.z); }

}  // namespace

glm::vec3 probe_sum(const ProbeReading& r)
{
    glm::vec3 sum(0.0f);
    for (const ProbeLightFigures& l : r.lights)
        if (l.on)
            sum += l.ambient + l.diffuse + l.specular;
    return sum;
}

std::string probe_text(const ProbeReading& r)
{
    std::string text = "Probe at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + "): ";
    if (!r.surface)
        return text + "the background: no object shows there\n";
    text += r.object + ", " + r.material + ", at " + numbers(r.position) + ", normal " + numbers(r.normal) + "\n";
    for (int i = 0; i < kProbeLights; ++i) {
        const ProbeLightFigures& l = r.lights[i];
        text += "  light " + std::string(r.light_names[i] ? r.light_names[i] : "") + (l.on ? ", on" : ", off") +
                ": N.L " + number(l.n_dot_l) + ", R.V " + number(l.r_dot_v) + ", spot " + number(l.spot) +
                ", ambient " + numbers(l.ambient) + ", diffuse " + numbers(l.diffuse) + ", specular " +
                numbers(l.specular) + "\n";
    }
    const glm::vec3 sum = probe_sum(r);
    text += "  the lights that are on add up to " + numbers(sum) + ", clamped to 1 " +
            numbers(glm::min(sum, glm::vec3(1.0f))) + "; your program wrote " + numbers(glm::vec3(r.drawn)) +
            " alpha " + number(r.drawn.w) + "\n";
    return text;
}
