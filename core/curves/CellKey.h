// Integer cell keys of the broad-phase grids over curve and segment boxes, and their hash.
#pragma once

#include <cstddef>

struct CellKey {
    long long x, y, z;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellKeyHash {
    size_t operator()(const CellKey& k) const
    {
        return size_t(static_cast<unsigned long long>(k.x) * 73856093ull ^
                      static_cast<unsigned long long>(k.y) * 19349663ull ^
                      static_cast<unsigned long long>(k.z) * 83492791ull);
    }
};
