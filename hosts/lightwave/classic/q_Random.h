// The random commands' draws: the C library's generator mapped into [0, 1), and the slot a draw
// falls in.
#pragma once

#include <cstdlib>

namespace LwRandom {

// One draw: |rand()| scaled by 2^-31, in [0, 1).
inline double Draw()
{
    const int r = std::rand();
    return double(r < 0 ? -static_cast<long long>(r) : r) * (1.0 / 2147483648.0);
}

// The first of count slots whose running sum of ratios exceeds c; when rounding leaves c at or
// above every sum, the last slot with a positive ratio; -1 when none is positive.
inline int PickSlot(const double* ratios, int count, double c)
{
    double sum = 0;
    int last = -1;
    for (int k = 0; k < count; ++k) {
        sum += ratios[k];
        if (c < sum) return k;
        if (ratios[k] > 0) last = k;
    }
    return last;
}

}  // namespace LwRandom
