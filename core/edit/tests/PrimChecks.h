// Reading back a primitive's mesh in tests: its chains, its UVs per corner, and its faces for the
// mesh checks with every keyhole split into its outer and inner loops.
#pragma once

#include "core/mesh/Polys.h"
#include "testing/scene/MeshChecks.h"

#include <vector>

namespace prim_test {

inline std::vector<std::vector<int>> Chains(const Polys& mesh)
{
    std::vector<std::vector<int>> out;
    for (int p = 0; p < mesh.pols.Count(); ++p) {
        const Pol* pol = mesh.pols[p];
        if (!pol) continue;
        out.emplace_back(pol->chain.m_array, pol->chain.m_array + pol->chain.m_count);
    }
    return out;
}

// The UVs of every polygon's corners in map 0 (NaN for a corner without one).
inline std::vector<std::vector<Vec2<double>>> UVsOf(const Polys& mesh)
{
    std::vector<std::vector<Vec2<double>>> out;
    const PolysUVMap* map = mesh.uvMaps.MapAt(0);
    for (int p = 0; map && p < mesh.pols.Count(); ++p) {
        const UVChainC c = map->Chain(p);
        out.emplace_back();
        for (int k = 0; k < c.m_count; ++k) {
            const int i = c[k];
            out.back().push_back(i >= 0 && i < map->uv.m_count ? map->uv[i] : Vec2<double>(NAN, NAN));
        }
    }
    return out;
}

// A keyhole P[0..m-1], P[0], Q[0], Q[m-1..0] as its loops P and Q[0], Q[m-1..1]; other chains as
// they stand.
inline std::vector<std::vector<int>> SplitKeyhole(const std::vector<int>& c)
{
    const size_t n = c.size();
    if (n >= 8 && n % 2 == 0) {
        const size_t m = (n - 2) / 2;
        if (c[m] == c[0] && c[m + 1] == c[n - 1]) {
            std::vector<int> outer(c.begin(), c.begin() + m), inner(c.begin() + m + 1, c.end() - 1);
            return {outer, inner};
        }
    }
    return {c};
}

inline MeshFaces LoopFaces(const Polys& mesh)
{
    MeshFaces f = FacesOf(mesh);
    std::vector<std::vector<int>> loops;
    for (const auto& c : f.faces)
        for (auto& l : SplitKeyhole(c)) loops.push_back(l);
    f.faces = loops;
    return f;
}

}  // namespace prim_test
