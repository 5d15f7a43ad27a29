// Reading back a primitive's mesh in tests: its chains, its UVs per corner, and its faces for the
// mesh checks with every keyhole split into its outer and inner loops.
#pragma once

#include "core/mesh/Polys.h"
#include "testing/scene/MeshChecks.h"

#include <algorithm>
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

// A chain's loops once every edge it runs both ways (a keyhole's bridge) is taken out: a keyhole
// gives its outer and inner loop, other chains stand as they are.
inline std::vector<std::vector<int>> SplitKeyhole(const std::vector<int>& c)
{
    const size_t n = c.size();
    std::vector<bool> used(n, false);
    for (size_t k = 0; k < n; ++k)
        for (size_t l = k + 1; l < n; ++l)
            if (!used[k] && !used[l] && c[k] == c[(l + 1) % n] && c[(k + 1) % n] == c[l]) used[k] = used[l] = true;
    std::vector<std::vector<int>> loops;
    for (size_t k = 0; k < n; ++k) {
        if (used[k]) continue;
        std::vector<int> loop;
        size_t e = k;
        while (!used[e]) {
            used[e] = true;
            loop.push_back(c[e]);
            const int to = c[(e + 1) % n];
            size_t next = n;
            for (size_t f = 0; f < n && next == n; ++f)
                if (!used[f] && c[f] == to) next = f;
            if (next == n) break;
            e = next;
        }
        loops.push_back(loop);
    }
    return loops;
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

// The faces with every keyhole stitched into triangles between its two loops (for checkers that
// take simple faces only): the inner loop matched to the outer from its point nearest the
// outer's first, each triangle turned like the keyhole's Newell normal.
inline MeshFaces StitchedFaces(const Polys& mesh)
{
    MeshFaces f = FacesOf(mesh);
    const auto& P = f.points;
    std::vector<std::vector<int>> out;
    for (const auto& c : f.faces) {
        auto loops = SplitKeyhole(c);
        if (loops.size() != 2 || loops[0].size() != loops[1].size() || loops[0].size() < 3) {
            out.push_back(c);
            continue;
        }
        Vec3<double> n(0, 0, 0);
        for (size_t k = 0; k < c.size(); ++k) n += P[c[k]].Cross(P[c[(k + 1) % c.size()]]);
        std::vector<int> a = loops[0], b(loops[1].rbegin(), loops[1].rend());
        const size_t m = a.size();
        size_t start = 0;
        for (size_t k = 1; k < m; ++k)
            if ((P[b[k]] - P[a[0]]).Length() < (P[b[start]] - P[a[0]]).Length()) start = k;
        std::rotate(b.begin(), b.begin() + long(start), b.end());
        const auto add = [&](int x, int y, int z) {
            if ((P[y] - P[x]).Cross(P[z] - P[x]).Dot(n) < 0) std::swap(y, z);
            out.push_back({x, y, z});
        };
        for (size_t k = 0; k < m; ++k) {
            const size_t l = (k + 1) % m;
            add(a[k], a[l], b[l]);
            add(a[k], b[l], b[k]);
        }
    }
    f.faces = out;
    return f;
}

}  // namespace prim_test
