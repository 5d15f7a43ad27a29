// RoundToStep: the shared step snapping with its guards against tiny, infinite and NaN steps.
#include "core/foundation/StepRound.h"

#include <cmath>

bool RoundToStep(double& value, double step, int32_t* count)
{
    if (count) *count = 0;
    if (!(step > kMinSnapStep) || !std::isfinite(step)) return false;
    // Checked in double before the conversion: a quotient past 32 bits, inf or NaN never reaches
    // the integer.
    const double q = std::round(value / step);
    if (!(q >= -2147483648.0 && q <= 2147483647.0)) return false;
    const int32_t k = int32_t(q);
    value = double(k) * step;
    if (count) *count = k;
    return true;
}
