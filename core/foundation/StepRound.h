// Step snapping: the one rounding of a value to whole steps that the grid, ruler, length and angle
// snaps share.
#pragma once

#include <cstdint>

// Steps not above this leave a value as it was.
constexpr double kMinSnapStep = 1e-10;

// value becomes the multiple of step nearest to it, a tie going away from zero (a
// multiple counted in 32 bits). A step not above kMinSnapStep or not finite, a value that is not
// finite, or a multiple beyond the 32-bit range leaves value unchanged and answers false; count,
// when given, receives the multiple (0 when false).
bool RoundToStep(double& value, double step, int32_t* count = nullptr);
