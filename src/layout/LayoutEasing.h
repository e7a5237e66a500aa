// The easing curves of key interpolation, chosen by name hash ("lerp", "sqr",
// "sin", "sin2", "cos", "cos2", "wave", "waveinv", "hard"; any other name is
// linear, and "spline" is not an easing). Pure functions; any thread.
#pragma once

#include "core/NameHash.h"

#include <cstdint>

namespace JX {

inline constexpr uint32_t LayoutInterpolation_Lerp = nameHash("lerp");
inline constexpr uint32_t LayoutInterpolation_Spline = nameHash("spline");

// Maps the progress x in 0..1 to the eased fraction; "spline" and unknown names give x.
float LayoutEase(uint32_t interpolation, float x);

// Catmull-Rom through p1 (x <= 0) and p2 (x >= 1), with p0 and p3 as outer neighbours.
float LayoutSpline(float p0, float p1, float p2, float p3, float x);

} // namespace JX
