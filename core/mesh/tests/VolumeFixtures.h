#pragma once
// Solids for the volume and boolean tests, and the checks of a boolean's result: boxes and prisms
// as host faces or meshes, welding, closedness, signed volume, NaN and self-intersection.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/VEC.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"

namespace volume_test {

using V3 = Vec3<double>;
using Loop = std::vector<V3>;  // one face chain (holes bridged in), outward anticlockwise

// The six faces of the box lo..hi, outward (anticlockwise seen from outside), corner bits x 1, y 2, z 4.
inline std::vector<Loop> BoxFaces(const V3& lo, const V3& hi)
{
    const V3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
    const int f[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    std::vector<Loop> out;
    for (const auto& q : f) out.push_back({c[q[0]], c[q[1]], c[q[2]], c[q[3]]});
    return out;
}

// An n-gon prism about the Z axis through (cx, cy), radius r, from z0 to z1, outward.
inline std::vector<Loop> PrismFaces(double cx, double cy, double r, double z0, double z1, int n, double phase = 0.0)
{
    std::vector<V3> bot, top;
    for (int k = 0; k < n; ++k) {
        const double a = phase + 2.0 * 3.141592653589793 * k / n;
        bot.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z0});
        top.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z1});
    }
    std::vector<Loop> out;
    out.push_back(Loop(top.begin(), top.end()));
    out.push_back(Loop(bot.rbegin(), bot.rend()));
    for (int k = 0; k < n; ++k) {
        const int k1 = (k + 1) % n;
        out.push_back({bot[k], bot[k1], top[k1], top[k]});
    }
    return out;
}

// A UV sphere of nu x nv cells (triangles at the poles, quads elsewhere), outward. Each pole is one
// exact point: sin(pi) is not 0, so computed south poles would be nu points apart and the sphere
// open there, as points are shared by exact position.
inline std::vector<Loop> SphereFaces(const V3& c, double r, int nu, int nv)
{
    auto at = [&](int i, int j) {
        if (j == 0 || j == nv) return V3(c.x, c.y, j == 0 ? c.z + r : c.z - r);
        const double u = 2.0 * 3.141592653589793 * i / nu, v = 3.141592653589793 * j / nv;
        return V3(c.x + r * std::sin(v) * std::cos(u), c.y + r * std::sin(v) * std::sin(u), c.z + r * std::cos(v));
    };
    std::vector<Loop> out;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const int i1 = (i + 1) % nu;
            if (j == 0) out.push_back({at(i, 0), at(i, 1), at(i1, 1)});
            else if (j == nv - 1) out.push_back({at(i, j), at(i, j + 1), at(i1, j)});
            else out.push_back({at(i, j), at(i, j + 1), at(i1, j + 1), at(i1, j)});
        }
    return out;
}

// Host faces sharing points by position (exact), appended to the host; returns the first element.
inline int AddHostFaces(FakeElements& host, const std::vector<Loop>& faces, int sketch = -1)
{
    std::map<std::tuple<double, double, double>, int> index;
    const int first = host.PolCount();
    for (const Loop& f : faces) {
        std::vector<int> chain;
        for (const V3& p : f) {
            auto key = std::make_tuple(p.x, p.y, p.z);
            auto it = index.find(key);
            if (it == index.end()) it = index.emplace(key, host.AddPnt(p)).first;
            chain.push_back(it->second);
        }
        const int e = host.elemPnts.AddRowOf(chain.data(), int(chain.size()));
        for (int i : chain) host.pntElems.Add(i, e);
        host.kinds.Add(FakeElements::Face, 8);
        host.sketch.Add(sketch, 8);
        host.matIs.Add(-1, 8);
    }
    return first;
}

// The faces as a mesh of new polygons (points shared by position), appended to mesh.
inline void AddMeshFaces(Polys& mesh, const std::vector<Loop>& faces)
{
    std::map<std::tuple<double, double, double>, int> index;
    for (const Loop& f : faces) {
        DynamicArray<int> chain;
        for (const V3& p : f) {
            auto key = std::make_tuple(p.x, p.y, p.z);
            auto it = index.find(key);
            if (it == index.end()) it = index.emplace(key, mesh.pnts.AddPoint(p, 64)).first;
            chain.Add(it->second, 8);
        }
        mesh.AddPol(chain, 64);
    }
}

// ---- checks of a result ----------------------------------------------------------------------

// The first broken invariant of a result mesh (CheckPolys), or "".
inline std::string MeshFault(const Polys& m)
{
    const char* why = "";
    return CheckPolys(m, &why) ? std::string() : std::string(why);
}

// The first broken invariant of the volumes after a boolean: an object, its cut records (made at
// the object's reading or by the boolean, so they describe the object as it is) or its tree; "".
inline std::string VolumesFault(const CVolumes& vol)
{
    const char* why = "";
    for (int j = 0; j < vol.objs.Count(); ++j) {
        const CutEdg* obj = vol.objs[j];
        if (obj == nullptr) continue;
        const bool ok =
            CheckPolys(*obj, &why) && CheckCutRecords(*obj, nullptr, &why) &&
            (j >= vol.trees.Count() || vol.trees[j] == nullptr || CheckTree(*vol.trees[j], obj->pols, &why));
        if (!ok) return "object " + std::to_string(j) + ": " + why;
    }
    return std::string();
}

// The chains of a mesh's polygons as positions (null slots skipped).
inline void CollectLoops(std::vector<Loop>& out, const Polys& mesh)
{
    for (int p = 0; p < mesh.pols.Count(); ++p) {
        const Pol* pol = mesh.pols[p];
        if (pol == nullptr) continue;
        Loop l;
        for (int k = 0; k < pol->chain.m_count; ++k) l.push_back(mesh.pnts.pos.m_array[pol->chain.m_array[k]]);
        out.push_back(l);
    }
}

// The host's faces that were not removed.
inline void CollectHostLoops(std::vector<Loop>& out, const FakeElements& host, const DynamicArray<int>& removed)
{
    std::vector<bool> gone(size_t(host.PolCount()), false);
    for (int k = 0; k < removed.m_count; ++k)
        if (removed.m_array[k] >= 0 && removed.m_array[k] < host.PolCount()) gone[size_t(removed.m_array[k])] = true;
    for (int e = 0; e < host.PolCount(); ++e) {
        if (gone[size_t(e)] || !host.IsFace(e)) continue;
        Loop l;
        const int* c = host.elemPnts.Row(e);
        for (int k = 0; k < host.elemPnts.Count(e); ++k) l.push_back(host.inPnts.m_array[c[k]]);
        out.push_back(l);
    }
}

struct Report {
    bool finite = true;
    int openEdges = 0;  // directed edges not matched by one running the other way
    int crossings = 0;  // triangle pairs that pierce each other
    double volume = 0;  // signed, outward positive
    int faces = 0;
    std::string Text() const
    {
        char b[160];
        std::snprintf(b, sizeof b, "faces %d, volume %.12g, open edges %d, crossings %d, finite %d", faces, volume,
                      openEdges, crossings, int(finite));
        return b;
    }
};

// Welds positions within tol (grid cells of 2 tol, neighbours searched) into indices: each to the
// earliest point no farther than tol on every axis, the rule of the boolean's own result check, so
// that both weld a result alike.
class Welder {
public:
    explicit Welder(double tol) : m_tol(tol) {}
    int Index(const V3& p)
    {
        const long long cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
        int found = -1;
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto it = m_cells.find({cx + dx, cy + dy, cz + dz});
                    if (it == m_cells.end()) continue;
                    for (int i : it->second) {
                        const V3& q = m_pnts[size_t(i)];
                        if ((found < 0 || i < found) && std::fabs(q.x - p.x) <= m_tol &&
                            std::fabs(q.y - p.y) <= m_tol && std::fabs(q.z - p.z) <= m_tol)
                            found = i;
                    }
                }
        if (found >= 0) return found;
        m_pnts.push_back(p);
        m_cells[{cx, cy, cz}].push_back(int(m_pnts.size()) - 1);
        return int(m_pnts.size()) - 1;
    }
    const V3& At(int i) const { return m_pnts[size_t(i)]; }

private:
    using Key = std::tuple<long long, long long, long long>;
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            return size_t(static_cast<unsigned long long>(std::get<0>(k)) * 73856093ull ^
                          static_cast<unsigned long long>(std::get<1>(k)) * 19349663ull ^
                          static_cast<unsigned long long>(std::get<2>(k)) * 83492791ull);
        }
    };
    long long Cell(double v) const { return (long long)std::floor(v / (2.0 * m_tol)); }
    double m_tol;
    std::vector<V3> m_pnts;
    std::unordered_map<Key, std::vector<int>, KeyHash> m_cells;
};

// Segment pq pierces triangle abc: its ends lie farther than tol on opposite sides of the plane
// and the crossing lies inside the triangle by more than tol.
inline bool Pierces(const V3& p, const V3& q, const V3& a, const V3& b, const V3& c, double tol)
{
    V3 n = (b - a).Cross(c - a);
    const double len = n.Length();
    if (!(len > 1e-300)) return false;
    n = n * (1.0 / len);
    const double dp = n.Dot(p - a), dq = n.Dot(q - a);
    if (!((dp > tol && dq < -tol) || (dp < -tol && dq > tol))) return false;
    const V3 x = p + (q - p) * (dp / (dp - dq));
    const V3 e[3] = {b - a, c - b, a - c};
    const V3 o[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        const V3 in = n.Cross(e[k]);
        const double l = in.Length();
        if (!(l > 0) || in.Dot(x - o[k]) / l <= tol) return false;
    }
    return true;
}

namespace crossing_detail {

struct TriBox {
    V3 lo, hi;
};

inline TriBox BoxOf(const Welder& w, const std::array<int, 3>& t)
{
    TriBox b{w.At(t[0]), w.At(t[0])};
    for (int i = 1; i < 3; ++i) {
        const V3& p = w.At(t[size_t(i)]);
        b.lo = V3(std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z));
        b.hi = V3(std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z));
    }
    return b;
}

// The boxes within tol of each other on every axis.
inline bool BoxesMeet(const TriBox& A, const TriBox& B, double tol)
{
    return !(A.lo.x > B.hi.x + tol || B.lo.x > A.hi.x + tol || A.lo.y > B.hi.y + tol || B.lo.y > A.hi.y + tol ||
             A.lo.z > B.hi.z + tol || B.lo.z > A.hi.z + tol);
}

// The pair's own test: boxes within tol, no shared corner, an edge of one piercing the other.
inline bool Crosses(const Welder& w, const std::array<int, 3>& s, const std::array<int, 3>& u, const TriBox& A,
                    const TriBox& B, double tol)
{
    if (!BoxesMeet(A, B, tol)) return false;
    for (int x : s)
        for (int y : u)
            if (x == y) return false;
    for (int k = 0; k < 3; ++k)
        if (Pierces(w.At(s[size_t(k)]), w.At(s[size_t((k + 1) % 3)]), w.At(u[0]), w.At(u[1]), w.At(u[2]), tol) ||
            Pierces(w.At(u[size_t(k)]), w.At(u[size_t((k + 1) % 3)]), w.At(s[0]), w.At(s[1]), w.At(s[2]), tol))
            return true;
    return false;
}

// Triangle abc meets the box centre c, half sizes h (separating axes: the box's, the triangle's
// normal and the nine edge-by-axis crosses); the caller's margin in h covers the rounding.
inline bool TriangleMeetsBox(const V3& a, const V3& b, const V3& c, const V3& centre, const V3& h)
{
    const V3 v[3] = {a - centre, b - centre, c - centre};
    for (int ax = 0; ax < 3; ++ax) {
        const double lo = std::min({v[0][ax], v[1][ax], v[2][ax]}), hi = std::max({v[0][ax], v[1][ax], v[2][ax]});
        if (lo > h[ax] || hi < -h[ax]) return false;
    }
    const V3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    for (const V3& edge : e)
        for (int ax = 0; ax < 3; ++ax) {
            V3 unit(0, 0, 0);
            unit[ax] = 1;
            const V3 n = unit.Cross(edge);
            const double p0 = n.Dot(v[0]), p1 = n.Dot(v[1]), p2 = n.Dot(v[2]);
            const double r = h.x * std::fabs(n.x) + h.y * std::fabs(n.y) + h.z * std::fabs(n.z);
            if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r) return false;
        }
    // The plane's axis only where the corners fix the plane well above their rounding.
    const V3 n = e[0].Cross(e[1]);
    if (!(n.Length2() > 1e-10 * e[0].Length2() * e[1].Length2())) return true;
    const double d = n.Dot(v[0]), r = h.x * std::fabs(n.x) + h.y * std::fabs(n.y) + h.z * std::fabs(n.z);
    return !(d > r || d < -r);
}

// A box tree over some of the triangles, each node with its box and the least rank under it.
class TriTree {
public:
    struct Node {
        TriBox box;
        int first = 0, count = 0;  // a leaf's items
        int left = -1, right = -1;
        int minRank = 0;
    };
    std::vector<Node> nodes;
    std::vector<int> items;

    void Build(std::vector<int> tris, const std::vector<TriBox>& boxes, const std::vector<int>& rank)
    {
        items = std::move(tris);
        nodes.clear();
        if (!items.empty()) Make(0, int(items.size()), boxes, rank);
    }

private:
    int Make(int first, int count, const std::vector<TriBox>& boxes, const std::vector<int>& rank)
    {
        const int at = int(nodes.size());
        nodes.emplace_back();
        TriBox box = boxes[size_t(items[size_t(first)])];
        V3 clo = (box.lo + box.hi) * 0.5, chi = clo;
        int minRank = rank[size_t(items[size_t(first)])];
        for (int i = first + 1; i < first + count; ++i) {
            const TriBox& b = boxes[size_t(items[size_t(i)])];
            const V3 c = (b.lo + b.hi) * 0.5;
            for (int a = 0; a < 3; ++a) {
                box.lo[a] = std::min(box.lo[a], b.lo[a]);
                box.hi[a] = std::max(box.hi[a], b.hi[a]);
                clo[a] = std::min(clo[a], c[a]);
                chi[a] = std::max(chi[a], c[a]);
            }
            minRank = std::min(minRank, rank[size_t(items[size_t(i)])]);
        }
        nodes[size_t(at)].box = box;
        nodes[size_t(at)].minRank = minRank;
        if (count <= 4) {
            nodes[size_t(at)].first = first;
            nodes[size_t(at)].count = count;
            return at;
        }
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (chi[a] - clo[a] > chi[axis] - clo[axis]) axis = a;
        const int half = count / 2;
        auto centre = [&](int t) { return boxes[size_t(t)].lo[axis] + boxes[size_t(t)].hi[axis]; };
        std::nth_element(items.begin() + first, items.begin() + first + half, items.begin() + first + count,
                         [&](int x, int y) { return centre(x) < centre(y) || (centre(x) == centre(y) && x < y); });
        const int left = Make(first, half, boxes, rank);
        const int right = Make(first + half, count - half, boxes, rank);
        nodes[size_t(at)].left = left;
        nodes[size_t(at)].right = right;
        return at;
    }
};

// The pairs by the x sweep over the boxes, for input that is not all finite.
inline int CountSwept(const Welder& w, const std::vector<std::array<int, 3>>& tris, const std::vector<TriBox>& boxes,
                      double tol)
{
    std::vector<int> order(tris.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[size_t(a)].lo.x < boxes[size_t(b)].lo.x; });
    int count = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const TriBox& A = boxes[size_t(order[i])];
        for (size_t j = i + 1; j < order.size() && boxes[size_t(order[j])].lo.x <= A.hi.x + tol; ++j) {
            const TriBox& B = boxes[size_t(order[j])];
            if (A.lo.y > B.hi.y + tol || B.lo.y > A.hi.y + tol || A.lo.z > B.hi.z + tol || B.lo.z > A.hi.z + tol)
                continue;
            count += Crosses(w, tris[size_t(order[i])], tris[size_t(order[j])], A, B, tol);
        }
    }
    return count;
}

}  // namespace crossing_detail

// Pairs of triangles without a shared (welded) corner, their boxes within tol, of which one
// pierces the other. Each pair is tested from the one with the larger box (its rank), against
// box trees of the rest: a node is left when its box misses the triangle itself (with a margin
// above the rounding of the crossing point), or when it holds only triangles of the triangle's own
// axis-parallel plane (those cannot pierce each other: every corner lies on the plane exactly).
inline int CountCrossings(const Welder& w, const std::vector<std::array<int, 3>>& tris, double tol)
{
    using namespace crossing_detail;
    const size_t n = tris.size();
    std::vector<TriBox> boxes(n);
    bool finite = true;
    double scale = 0;
    for (size_t k = 0; k < n; ++k) {
        boxes[k] = BoxOf(w, tris[k]);
        for (int a = 0; a < 3; ++a) {
            finite = finite && std::isfinite(boxes[k].lo[a]) && std::isfinite(boxes[k].hi[a]);
            scale = std::max({scale, std::fabs(boxes[k].lo[a]), std::fabs(boxes[k].hi[a])});
        }
    }
    if (!finite || !(tol >= 0)) return CountSwept(w, tris, boxes, tol);
    const double margin = 4 * tol + 1e-9 * (scale + 1);

    // Ranks: by the box's largest side, then by index.
    std::vector<int> order(n), rank(n);
    auto side = [&](size_t k) {
        const TriBox& b = boxes[k];
        return std::max({b.hi.x - b.lo.x, b.hi.y - b.lo.y, b.hi.z - b.lo.z});
    };
    std::vector<double> sides(n);
    for (size_t k = 0; k < n; ++k) {
        order[k] = int(k);
        sides[k] = side(k);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return sides[size_t(a)] < sides[size_t(b)] || (sides[size_t(a)] == sides[size_t(b)] && a < b);
    });
    for (size_t r = 0; r < n; ++r) rank[size_t(order[r])] = int(r);

    // Sheets: triangles on one axis-parallel plane, when there are enough of them; the rest.
    std::map<std::pair<int, double>, std::vector<int>> planes;
    std::vector<int> sheetOf(n, -1);
    for (size_t k = 0; k < n; ++k) {
        const V3 &a = w.At(tris[k][0]), &b = w.At(tris[k][1]), &c = w.At(tris[k][2]);
        for (int ax = 0; ax < 3; ++ax)
            if (a[ax] == b[ax] && a[ax] == c[ax]) {
                planes[{ax, a[ax] == 0 ? 0.0 : a[ax]}].push_back(int(k));
                break;
            }
    }
    const size_t least = std::max<size_t>(64, size_t(std::sqrt(double(n))));
    std::vector<TriTree> trees;
    std::vector<int> rest;
    std::vector<bool> inSheet(n, false);
    for (auto& p : planes) {
        if (p.second.size() < least) continue;
        for (int t : p.second) {
            sheetOf[size_t(t)] = int(trees.size());
            inSheet[size_t(t)] = true;
        }
        trees.emplace_back();
        trees.back().Build(p.second, boxes, rank);
    }
    for (size_t k = 0; k < n; ++k)
        if (!inSheet[k]) rest.push_back(int(k));
    if (!rest.empty()) {
        trees.emplace_back();
        trees.back().Build(rest, boxes, rank);
    }

    int count = 0;
    std::vector<int> stack;
    for (size_t t = 0; t < n; ++t) {
        const TriBox& A = boxes[t];
        const V3 &a = w.At(tris[t][0]), &b = w.At(tris[t][1]), &c = w.At(tris[t][2]);
        for (size_t g = 0; g < trees.size(); ++g) {
            const TriTree& tree = trees[g];
            if (tree.nodes.empty() || (sheetOf[t] == int(g))) continue;
            stack.assign(1, 0);
            while (!stack.empty()) {
                const TriTree::Node& node = tree.nodes[size_t(stack.back())];
                stack.pop_back();
                if (node.minRank >= rank[t]) continue;
                TriBox near = node.box;
                for (int ax = 0; ax < 3; ++ax) {
                    near.lo[ax] -= margin;
                    near.hi[ax] += margin;
                }
                if (!BoxesMeet(A, near, 0) ||
                    !TriangleMeetsBox(a, b, c, (near.lo + near.hi) * 0.5, (near.hi - near.lo) * 0.5))
                    continue;
                if (node.left >= 0) {
                    stack.push_back(node.left);
                    stack.push_back(node.right);
                    continue;
                }
                for (int i = node.first; i < node.first + node.count; ++i) {
                    const int u = tree.items[size_t(i)];
                    if (rank[size_t(u)] >= rank[t]) continue;
                    count += Crosses(w, tris[t], tris[size_t(u)], A, boxes[size_t(u)], tol);
                }
            }
        }
    }
    return count;
}

// The closedness counts directed edges of the welded chains (bridges cancel within their polygon);
// the volume is the sum of each chain's vector area against its first corner (bridges cancel too).
// Without crossings the triangles are not made (crossings stays 0): the faster check of large results.
inline Report Check(const std::vector<Loop>& loops, double tol, bool crossings = true)
{
    Report r;
    r.faces = int(loops.size());
    Welder w(tol);
    std::map<std::pair<int, int>, int> directed;
    std::vector<std::vector<int>> chains;
    for (const Loop& l : loops) {
        std::vector<int> c;
        for (const V3& p : l) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) r.finite = false;
            const int i = w.Index(p);
            if (c.empty() || c.back() != i) c.push_back(i);
        }
        while (c.size() > 1 && c.front() == c.back()) c.pop_back();
        chains.push_back(c);
        V3 area(0, 0, 0);
        for (size_t k = 0; k < l.size(); ++k) area = area + l[k].Cross(l[(k + 1) % l.size()]);
        if (!l.empty()) r.volume += l[0].Dot(area) / 6.0;
        for (size_t k = 0; k < c.size() && c.size() >= 2; ++k) ++directed[{c[k], c[(k + 1) % c.size()]}];
    }
    for (const auto& e : directed) {
        auto back = directed.find({e.first.second, e.first.first});
        const int b = back == directed.end() ? 0 : back->second;
        if (b != e.second) r.openEdges += std::abs(e.second - b);
    }
    r.openEdges /= 2;
    if (!crossings) return r;
    // Triangles of every chain through a scratch mesh, then pairs that pierce each other.
    FakeElements host;
    std::vector<std::array<int, 3>> tris;
    for (const auto& c : chains) {
        if (c.size() < 3) continue;
        Polys m(host);
        DynamicArray<int> chain;
        for (int i : c) chain.Add(m.pnts.AddPoint(w.At(i), 16), 16);
        if (!m.AddPol(chain, 1) || m.pols[0] == nullptr) continue;
        DynamicArray<Vec3<int>> t;
        m.pols[0]->CalcTriple(&t, nullptr);
        for (int k = 0; k < t.m_count; ++k)
            tris.push_back({c[size_t(t.m_array[k].x)], c[size_t(t.m_array[k].y)], c[size_t(t.m_array[k].z)]});
    }
    r.crossings = CountCrossings(w, tris, tol);
    return r;
}

}  // namespace volume_test
