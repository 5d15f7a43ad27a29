// A floor of unit quads on z = 0 for the snapping benchmarks.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/mesh/Polys.h"

// n quads, side to a row, rows upward from the origin; their boxes refreshed.
inline void AddGridFloor(Polys& m, int n, int side)
{
    const int rows = (n + side - 1) / side;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= side; ++c) m.pnts.AddPoint(Vec3<double>(c, r, 0), (rows + 1) * (side + 1));
    DynamicArray<int> chain;
    for (int f = 0; f < n; ++f) {
        const int r = f / side, c = f % side, a = r * (side + 1) + c;
        chain.m_count = 0;
        for (int k : {a, a + 1, a + side + 2, a + side + 1}) chain.Add(k, 4);
        m.AddPol(chain, n);
    }
    m.RefreshBB();
}
