// MeshChecks: the shared checks of a built mesh.
#include "testing/scene/MeshChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/tests/VolumeFixtures.h"

// Three readers turn a host's elements, a Polys mesh or plain corner loops into the same form of
// index chains, and the volume, box and report functions work on that form alone. CheckMesh walks
// the faces once, counting directed edge uses and joining faces into shells, then derives its
// counts from that and ends with the welded test. Face indices are used unchecked, so each must be
// a valid position in points.
MeshFaces FacesOf(const FakeElements& host, int corners)
{
    MeshFaces m;
    m.points.assign(host.inPnts.m_array, host.inPnts.m_array + host.inPnts.m_count);
    std::vector<bool> gone(size_t(host.PolCount()), false);
    for (int k = 0; k < host.removed.m_count; ++k) {
        const int e = host.removed.m_array[k];
        // An entry outside the element range is ignored, and an element listed twice is simply
        // flagged twice.
        if (e >= 0 && e < host.PolCount()) gone[size_t(e)] = true;
    }
    for (int e = 0; e < host.PolCount(); ++e) {
        const int n = host.elemPnts.Count(e);
        if (gone[size_t(e)] || !host.IsFace(e) || (corners != 0 && n != corners)) continue;
        const int* c = host.elemPnts.Row(e);
        m.faces.emplace_back(c, c + n);
    }
    return m;
}

MeshFaces FacesOf(const Polys& mesh)
{
    MeshFaces m;
    m.points.assign(mesh.pnts.pos.m_array, mesh.pnts.pos.m_array + mesh.pnts.pos.m_count);
    for (int p = 0; p < mesh.pols.Count(); ++p) {
        const Pol* pol = mesh.pols[p];
        if (pol == nullptr) continue;
        m.faces.emplace_back(pol->chain.m_array, pol->chain.m_array + pol->chain.m_count);
    }
    return m;
}

MeshFaces FacesOf(const std::vector<std::vector<Vec3<double>>>& loops)
{
    MeshFaces m;
    std::map<std::tuple<double, double, double>, int> index;
    for (const std::vector<Vec3<double>>& l : loops) {
        std::vector<int> chain;
        for (const Vec3<double>& p : l) {
            // The index offered is the one a new point would get. With 5 points stored, a new
            // corner comes back as 5 and is pushed, while a known one comes back as a lower index
            // and adds nothing.
            auto it = index.emplace(std::make_tuple(p.x, p.y, p.z), int(m.points.size())).first;
            if (it->second == int(m.points.size())) m.points.push_back(p);
            chain.push_back(it->second);
        }
        m.faces.push_back(chain);
    }
    return m;
}

double SignedVolume(const MeshFaces& mesh)
{
    double v = 0;
    for (const std::vector<int>& f : mesh.faces) {
        if (f.size() < 3) continue;
        const Vec3<double>& a = mesh.points[size_t(f[0])];
        // The face is cut into a fan from its first corner: 0,1,2,3 gives the triangles 0,1,2 and
        // 0,2,3. Each term is six times the signed volume of the tetrahedron between the triangle
        // and the origin, hence the division at the end. The sum does not depend on where the
        // origin lies only when the mesh is closed.
        for (size_t k = 1; k + 1 < f.size(); ++k)
            v += a.Dot(mesh.points[size_t(f[k])].Cross(mesh.points[size_t(f[k + 1])]));
    }
    return v / 6;
}

double SignedVolume(const FakeElements& host, int corners) { return SignedVolume(FacesOf(host, corners)); }

void FacePointBox(const MeshFaces& mesh, Vec3<double>& min, Vec3<double>& max)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The box starts inside out so that the first point sets both ends; without any face corner it
    // stays that way.
    min = Vec3<double>(inf, inf, inf);
    max = Vec3<double>(-inf, -inf, -inf);
    for (const std::vector<int>& f : mesh.faces)
        for (int i : f) {
            const Vec3<double>& p = mesh.points[size_t(i)];
            min = Vec3<double>(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max = Vec3<double>(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
}

void FacePointBox(const FakeElements& host, Vec3<double>& min, Vec3<double>& max, int corners)
{
    FacePointBox(FacesOf(host, corners), min, max);
}

MeshReport CheckMesh(const MeshFaces& mesh, double tol)
{
    MeshReport r;
    r.faces = int(mesh.faces.size());
    r.volume = SignedVolume(mesh);
    // Per undirected edge (low index first): uses low to high, high to low, and a face using it.
    struct Use {
        int up = 0, down = 0, face = -1;
    };
    std::map<std::pair<int, int>, Use> edges;
    std::vector<bool> used(mesh.points.size(), false);
    std::vector<int> parent(mesh.faces.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int x) {
        while (parent[size_t(x)] != x) x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
        return x;
    };
    std::vector<volume_test::Loop> loops;
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        const std::vector<int>& c = mesh.faces[f];
        volume_test::Loop loop;
        for (size_t k = 0; k < c.size(); ++k) {
            used[size_t(c[k])] = true;
            loop.push_back(mesh.points[size_t(c[k])]);
            const int a = c[k], b = c[(k + 1) % c.size()];
            // A corner repeated in a row spans no edge and must not count as a bad one.
            if (a == b) continue;
            Use& u = edges[{std::min(a, b), std::max(a, b)}];
            (a < b ? u.up : u.down) += 1;
            if (u.face < 0) u.face = int(f);
            else parent[size_t(root(int(f)))] = root(u.face);
        }
        loops.push_back(loop);
    }
    r.points = int(std::count(used.begin(), used.end(), true));
    r.edges = int(edges.size());
    // Two faces running the same way give 2 and 0, which is bad although the edge is used twice.
    for (const auto& e : edges)
        if (e.second.up != 1 || e.second.down != 1) ++r.badEdges;
    for (size_t f = 0; f < mesh.faces.size(); ++f)
        if (root(int(f)) == int(f)) ++r.shells;
    // A cube has 8 points, 12 edges and 6 faces, so 1 - (8 - 12 + 6) / 2 = 0. Points that no face
    // uses are left out, as they would shift the result.
    r.genus = r.shells - (r.points - r.edges + r.faces) / 2;
    for (size_t i = 0; i < used.size(); ++i) {
        const Vec3<double>& p = mesh.points[i];
        if (used[i] && !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) r.finite = false;
    }
    // Welding puts coordinates on a grid of integers: only finite ones.
    if (!r.finite) return r;
    // After the early return openWelded and crossings are still 0, so those zeros say nothing
    // unless finite is true.
    const volume_test::Report welded = volume_test::Check(loops, tol);
    r.openWelded = welded.openEdges;
    r.crossings = welded.crossings;
    return r;
}

std::string MeshReport::Text() const
{
    char b[256];
    std::snprintf(b, sizeof b,
                  "points %d, faces %d, edges %d (bad %d, open welded %d), shells %d, genus %d, crossings %d, "
                  "finite %d, volume %.12g",
                  points, faces, edges, badEdges, openWelded, shells, genus, crossings, int(finite), volume);
    return b;
}
