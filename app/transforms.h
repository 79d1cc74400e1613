// The few matrix helpers the scene needs, over GLM's column-major mat4
// (points are transformed as matrix * column vector; angles are in degrees).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

inline glm::mat4 translate(glm::vec3 offset) { return glm::translate(glm::mat4(1.0f), offset); }

// GLM takes radians; the conversion is the single-precision pi/180 of glm::radians.
inline glm::mat4 rotate(float degrees, glm::vec3 about)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), about);
}

inline glm::mat4 scale(glm::vec3 factors) { return glm::scale(glm::mat4(1.0f), factors); }
