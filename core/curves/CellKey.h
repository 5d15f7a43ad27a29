// Integer cell keys of the broad-phase grids over curve and segment boxes, their hash, and the
// cells a box widened by the grids' reach covers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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

// Cells about the size of a middling box (the median of sizes, which is reordered), no smaller
// than four times the reach tol of a query; 1 where that gives no usable size.
inline double GridCellSize(std::vector<double>& sizes, double tol)
{
    double h = 0;
    if (!sizes.empty()) {
        std::nth_element(sizes.begin(), sizes.begin() + long(sizes.size() / 2), sizes.end());
        h = sizes[sizes.size() / 2];
    }
    const double cell = std::max(h, 4 * tol);
    return cell > 0 && std::isfinite(cell) ? cell : 1;
}

// The first and last cell per axis of the box lo..hi widened by tol.
template <int D, class Lo, class Hi>
void GridCells(const Lo& lo, const Hi& hi, double cell, double tol, long long first[D], long long last[D])
{
    for (int a = 0; a < D; ++a) {
        first[a] = (long long)std::floor((lo[a] - tol) / cell);
        last[a] = (long long)std::floor((hi[a] + tol) / cell);
    }
}

// True where the widened box covers more than 64 cells or lies too far out for cell keys: the
// grids list such a box with every query instead.
template <int D, class Lo, class Hi>
bool GridWide(const Lo& lo, const Hi& hi, double cell, double tol)
{
    for (int a = 0; a < D; ++a) {
        const double cells = (hi[a] - lo[a] + 2 * tol) / cell;
        const double far = std::max(std::fabs(lo[a]), std::fabs(hi[a])) / cell;
        if (!(cells < 4096) || !(far < 1e15)) return true;
    }
    long long first[D], last[D];
    GridCells<D>(lo, hi, cell, tol, first, last);
    long long count = 1;
    for (int a = 0; a < D; ++a) count *= last[a] - first[a] + 1;
    return count > 64;
}
