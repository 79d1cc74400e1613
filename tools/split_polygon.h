// Splitting one polygon of a model into triangles that cover exactly its area.
#pragma once

#include <glm/glm.hpp>
#include <vector>

enum class Split {
    Done,
    NoArea,         // its corners lie on one line (or on one point)
    CrossesItself,  // its outline crosses or folds over itself
};

// Perpendicular to the polygon's best plane (Newell's normal), twice its area long,
// pointing the way from which its corners turn counter-clockwise.
glm::dvec3 polygon_normal(const std::vector<glm::dvec3>& corners);

// Splits the polygon through `corners`, in their order, into triangles: three indices
// into `corners` per triangle, appended to `triangles`, each wound as the polygon is.
// Corners on a straight edge get no triangle of their own; a triangle comes back as it is
// (0, 1, 2) unless its corners lie on one line. Nothing is appended unless the result is
// Split::Done. `tick`, when given, is called now and then while a large polygon is split,
// so that the caller can say when that takes long.
Split split_polygon(const std::vector<glm::dvec3>& corners, std::vector<int>& triangles, void (*tick)() = nullptr);
