// The polygon splitting that tools/split_polygon.cpp is held to: the same ear clipping,
// with every remaining corner looked at for each ear and every pair of edges compared
// for crossing, as the tool split polygons before it held them in trees of boxes.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "split_polygon.h"

// Splits a polygon of four corners or more as split_polygon does, by comparing every
// pair; edges whose bounding boxes lie apart are not compared (split_polygon's notes
// say why it never finds those crossing). Triangles are not split_polygon's to split
// (it keeps each as it is), so they are not this one's either.
Split split_polygon_all_pairs(const std::vector<glm::dvec3>& corners, std::vector<int>& triangles);
