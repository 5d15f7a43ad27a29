// The UV maps of a mesh. A map has a name, a pool of UV coordinates and one UV chain per polygon of
// the mesh, in polygon order: a chain is empty (no UV in this map) or has one entry per corner, an
// index into the pool or -1 for a corner without UV. Pool entries may be shared and may be unused.
// UVMaps is the mesh's list of maps and applies every chain edit to all of them, mirroring the edit
// of the polygon chain, so that chain i always belongs to polygon i.
//
// The mesh type M gives pols (Container<P>, P with its point chain and 2D projection), pnts (a point
// list with positions pos), polTopo (PolTopo over pols and pnts) and uvMaps (UVMaps).
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/QuadPolygon.h"
#include "core/mesh/UVChains.h"
#include "core/mesh/geometry_common.h"
#include "core/options/Options.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Smallest real-world size and planar rectangle side that is mapped (1e-5 in single precision).
inline constexpr double kUVMinSize = 9.999999747378752e-6;

// Quad-grid distances: for R x C quads (row j, column k), quadEdges(j, k) gets per side the index
// of its accumulated distances in edgeDist (side 0 shared with side 2 of quad (j, k - 1), side 3 with
// side 1 of quad (j - 1, k); sides 2 and 3 run along the grid), and dist, (R + 1) x (C + 1), the
// distances of every node from the first row (x) and the first column (y) along the grid lines:
// path lengths along the polygon corners when pathLengths is not 0, else straight corner to corner.
// The last two arguments have no effect.
void CalculateDistancesFromQuadGrid(GridArray<Vec2<double>>& dist, Container<DynamicArray<double>>& edgeDist,
                                    GridArray<Vec4<int>>& quadEdges, VectorArray<Vec3<double>, double>& pos,
                                    Container2D<QuadPolygon<double>>& quads, int pathLengths, int, int);

// True when p lies in the triangle or on its boundary, whichever way the triangle runs.
bool IsPntInTriangleEitherWay(const Vec2<double>* tri, const Vec2<double>& p);

template <class M, class P, class T>
class UVMap {
public:
    using V2 = Vec2<T>;

    DynamicString<char> name;
    VectorArray<V2, T> uv;  // the pool
    UVChains polUV;         // one chain per polygon

    UVMap() = default;
    UVMap(const DynamicString<char>& n, int count) : name(n) { AddEmptyChains(count); }
    UVMap(const UVMap& src) : name(src.name), uv(src.uv), polUV(src.polUV) {}
    UVMap& operator=(const UVMap&) = delete;
    virtual ~UVMap() = default;

    UVMap* Clone() const { return new (std::nothrow) UVMap(*this); }

    // Chain p, null when p has none (outside the list or a null slot).
    UVChain Chain(int p) { return polUV.At(p); }
    UVChainC Chain(int p) const { return polUV.At(p); }
    bool HasUV(int p) const { return Chain(p).m_count > 0; }
    // Name equality by bytes; an empty name is "".
    bool IsName(const char* text) const { return text && std::strcmp(name.Text(), text) == 0; }

    // ---- chains of new polygons ----

    void AddEmptyUVPol(int corners, int growStep) { polUV.AddFilled(corners, -1, growStep); }
    void AddEmptyUVPolys(const M& mesh)
    {
        for (int p = 0; p < mesh.pols.Count(); ++p) AddEmptyUVPol(Corners(mesh, p), mesh.pols.Count());
    }
    void AddEmptyUVPolys(const M& mesh, const DynamicArray<int>& list)
    {
        for (int i = 0; i < list.m_count; ++i) AddEmptyUVPol(Corners(mesh, list[i]), list.m_count);
    }

    // The pool emptied and one chain of -1 per corner for every polygon of mesh, as emptying the
    // chains and AddEmptyUVPolys(mesh) would leave them. A map with a chain slot per polygon keeps
    // its chains and their buffers (a remapped mesh allocates nothing); another is rebuilt.
    void ResetChains(const M& mesh)
    {
        StartReset(mesh);
        for (int p = 0; p < mesh.pols.Count(); ++p) ResetChain(mesh, p);
    }
    // ResetChains one polygon at a time, so that a pass over the polygons can empty each chain
    // just before it maps it: StartReset, then ResetChain for every polygon from 0 up in order.
    // StartReset empties the pool and, in a map without a chain slot per polygon, drops the chains
    // (with room for one per polygon and its corners); until ResetChain(mesh, p) chain p is the old
    // one or missing. Answers the corners counted when the chains are rebuilt, else the entries the
    // kept chains hold room for: a hint for the pool of a pass that maps every corner.
    int StartReset(const M& mesh)
    {
        uv.m_count = 0;
        const int n = mesh.pols.Count();
        if (polUV.Count() == n) return polUV.RoomEntries();
        polUV.Reset();
        int corners = 0;
        for (int p = 0; p < n; ++p) corners += Corners(mesh, p);
        polUV.Reserve(n, corners);
        return corners;
    }
    void ResetChain(const M& mesh, int p)
    {
        const int corners = Corners(mesh, p);
        if (p >= polUV.Count()) {
            AddEmptyUVPol(corners, mesh.pols.Count());
            return;
        }
        // Not grown: an empty chain, no stale entries.
        if (!polUV.Refill(p, corners, -1)) polUV.Refill(p, 0, -1);
    }
    // The chain store sound, every chain empty or one entry per corner of its polygon, each -1 or a
    // pool index, and one chain per polygon of mesh (a slot may be null).
    bool IsValid(const M& mesh) const
    {
        if (polUV.Count() != mesh.pols.Count() || uv.m_count < 0 || uv.m_count > uv.m_capacity) return false;
        if (!polUV.IsValid()) return false;
        for (int p = 0; p < polUV.Count(); ++p) {
            const UVChainC c = polUV.At(p);
            if (c.m_count == 0) continue;
            if (c.m_count != Corners(mesh, p)) return false;
            for (int k = 0; k < c.m_count; ++k)
                if (c[k] < -1 || c[k] >= uv.m_count) return false;
        }
        return true;
    }

    // src's pool after the own one, then src's chains with their indices shifted past the old pool.
    void AddUvPolysExt(const UVMap& src)
    {
        const int base = uv.m_count;
        uv.m_array = AddArrayToArray(uv.m_array, uv.m_count, uv.m_capacity, src.uv.m_array, src.uv.m_count);
        const int n = src.polUV.Count();
        for (int p = 0; p < n; ++p) {
            const int at = polUV.Count();
            AddCopy(src.Chain(p), n);
            const UVChain c = Chain(at);
            for (int i = 0; i < c.m_count; ++i)
                if (c[i] != -1) c[i] += base;
        }
    }
    // The listed chains of src; each src pool entry is copied on its first use and shared after.
    void AddUvPolysExt(const UVMap& src, const DynamicArray<int>& list)
    {
        DynamicArray<int> remap;
        remap.m_array = AddArrayItemToArray(remap.m_array, remap.m_count, remap.m_capacity, -1, src.uv.m_count);
        for (int i = 0; i < list.m_count; ++i) {
            const int at = polUV.Count();
            AddCopy(src.Chain(list[i]), list.m_count);
            const UVChain c = Chain(at);
            for (int k = 0; k < c.m_count; ++k) {
                const int e = c[k];
                if (e == -1) continue;
                if (e < 0 || e >= remap.m_count) {
                    c[k] = -1;
                    continue;
                }
                if (remap[e] < 0) remap[e] = AddUV(src.uv[e]);
                c[k] = remap[e];
            }
        }
    }
    // A copy of chain p (a duplicated polygon).
    void AddUvPol(int p, int growStep) { AddCopy(Chain(p), growStep); }

    // ---- chain edits that mirror polygon edits ----

    // Entry 0 stays, the rest reversed.
    void FlipPolygon(int p)
    {
        if (const UVChain c = Chain(p)) FlipPolNorm(c.m_array, c.m_count);
    }
    void FlipPolygons()
    {
        for (int p = 0; p < polUV.Count(); ++p) FlipPolygon(p);
    }
    // Entry k moves to (k + s) mod n.
    void ShiftPolygon(int p, int s)
    {
        if (const UVChain c = Chain(p)) ShiftArray(c.m_array, c.m_count, s);
    }
    void DeletePolPnt(int p, int pos) { polUV.Erase(p, pos); }
    // Chain p becomes (chain[order[0]], chain[order[1]], ...); unchanged when an order entry is
    // outside the chain.
    void RepositionUVPolPnt(int p, const DynamicArray<int>& order)
    {
        const UVChainC c = Chain(p);
        if (c.m_count <= 0) return;
        for (int j = 0; j < order.m_count; ++j)
            if (order[j] < 0 || order[j] >= c.m_count) return;
        DynamicArray<int> fresh;
        fresh.ReAlloc(order.m_count);
        if (fresh.m_count != order.m_count) return;
        for (int j = 0; j < order.m_count; ++j) fresh[j] = c[order[j]];
        polUV.Assign(p, fresh.m_array, fresh.m_count);
    }

    // The distinct pool indices of the listed polygons' chains in order of first use; marks (grown to
    // at least the pool size) is the seen-set. out is replaced (its buffer reused when it is not polys).
    void CalcObjUv(DynamicArray<int>& out, DynamicArray<bool>& marks, const DynamicArray<int>& polys) const
    {
        if (marks.m_count < uv.m_count)
            marks.m_array =
                AddArrayItemToArray(marks.m_array, marks.m_count, marks.m_capacity, false, uv.m_count - marks.m_count);
        const bool own = &out != &polys;
        DynamicArray<int> scratch;
        DynamicArray<int>& used = own ? out : scratch;
        used.m_count = 0;
        for (int i = 0; i < polys.m_count; ++i) {
            const UVChainC c = Chain(polys[i]);
            for (int k = 0; k < c.m_count; ++k) {
                const int e = c[k];
                // Only pool entries: marks may be longer than this pool.
                if (e < 0 || e >= uv.m_count || e >= marks.m_count || marks[e]) continue;
                marks[e] = true;
                // Grown by its length: a chain-sized step would copy it over and over.
                used.Add(e, used.m_count > c.m_count ? used.m_count : c.m_count);
            }
        }
        if (!own) out = std::move(scratch);
    }

    // ---- mapping ----

    // Projects the rectangle's polygon onto the rectangle's U and V directions: one new pool entry
    // per corner. Sizes are opt's real-world ones or else the rectangle's sides; nothing is mapped when
    // one is below kUVMinSize or the polygon's chain is not one entry per corner.
    void MapPlanar(PlanarUVCS<double>& rect, const M& mesh, const st_UV_OPTIONS& opt)
    {
        if (rect.pol == -1) return;
        const P* pol = PolAt(mesh, rect.pol);
        const UVChain c = Chain(rect.pol);
        if (!pol || !c || c.m_count != pol->chain.m_count) return;
        CSys<double> cs;
        cs.AllocUV(rect.origin, rect.uPnt, rect.vPnt);
        double su, sv;
        if (opt.RealWorld != 0) {
            su = opt.SizeU;
            sv = opt.SizeV;
        } else {
            su = (rect.uPnt - rect.origin).Length();
            sv = (rect.vPnt - rect.origin).Length();
        }
        if (!(su >= kUVMinSize) || !(sv >= kUVMinSize)) return;
        const VectorArray<Vec3<double>, double>& pos = mesh.pnts.pos;
        for (int j = 0; j < pol->chain.m_count; ++j) {
            const int pt = pol->chain[j];
            if (pt < 0 || pt >= pos.m_count) continue;
            const Vec3<double> d = pos[pt] - rect.origin;
            c[j] = AddUV(V2(T(cs.I.Dot(d) / su), T(cs.J.Dot(d) / sv)));
        }
    }

    // The row whose last column runs longest in v and the column whose last row runs longest in u,
    // and the scale factors the size options give from them (1 where they give none).
    template <class Dist>
    static void GridScale(const Dist& dist, int R, int C, bool real, int mode, const st_UV_OPTIONS& opt, int& rMax,
                          int& cMax, double& fU, double& fV)
    {
        const int kL = C - 1, rL = R - 1;
        for (int r = 1; r < R; ++r)
            if (dist(r, kL).y > dist(rMax, kL).y) rMax = r;
        for (int c = 1; c < C; ++c)
            if (dist(rL, c).x > dist(rL, cMax).x) cMax = c;
        if (real && mode != 5) {
            if (mode != 3 && opt.SizeU > kUVMinSize) fU = dist(rL, cMax).x / opt.SizeU;
            if (mode != 4 && opt.SizeV > kUVMinSize) fV = dist(rMax, kL).y / opt.SizeV;
        }
    }

    // The R x C node entries of MapQuadGrid appended to the pool: the first one's index, or -1 for an
    // empty grid or short distances or when the pool could not grow (nothing added).
    int AddGridUVs(const GridArray<int>& grid, const GridArray<Vec2<double>>& dist, const st_UV_OPTIONS& opt)
    {
        const int R = grid.nRows, C = grid.nCols;
        if (R <= 0 || C < 1 || dist.nRows < R || dist.nCols < C) return -1;
        if (int64_t(uv.m_count) + int64_t(R) * C > INT32_MAX) return -1;
        const int mode = opt.StretchMode.Value();
        const bool real = opt.RealWorld != 0;
        const int base = uv.m_count;
        // Room for every entry first: the appends below cannot fail then.
        uv.ReAllocMem(base + R * C);
        if (uv.m_capacity < base + R * C) return -1;
        if (!real && mode == 1) {
            for (int j = 0; j < R; ++j)
                for (int k = 0; k < C; ++k) AddUV(V2(T(j), T(k)));
        } else {
            const int kL = C - 1, rL = R - 1;
            int rMax = 0, cMax = 0;
            double fU = 1, fV = 1;
            GridScale(dist, R, C, real, mode, opt, rMax, cMax, fU, fV);
            for (int j = 0; j < R; ++j)
                for (int k = 0; k < C; ++k) {
                    double u = 0, v = 0;
                    if (dist(rL, k).x != 0) u = dist(j, k).x * fU / dist(rL, k).x;
                    else if (dist(rL, cMax).x != 0) u = dist(j, cMax).x * fU / dist(rL, cMax).x;
                    if (dist(j, kL).y != 0) v = dist(j, k).y * fV / dist(j, kL).y;
                    else if (dist(rMax, kL).y != 0) v = dist(rMax, k).y * fV / dist(rMax, kL).y;
                    AddUV(V2(T(u), T(v)));
                }
        }
        return base;
    }

    // AddGridUVs of the distances CalculateDistancesFromPntGrid gives for grid over pos, without a
    // grid of them: the distances are run in the new pool entries themselves, then each entry
    // becomes its UV by the same arithmetic (the values read across rows and columns copied
    // first). -1 as AddGridUVs (nothing added).
    int AddGridUVsFromPoints(const GridArray<int>& grid, const VectorArray<Vec3<double>, double>& pos,
                             const st_UV_OPTIONS& opt)
    {
        if constexpr (!std::is_same_v<T, double>) {
            GridArray<Vec2<double>> dist;
            CalculateDistancesFromPntGrid(dist, grid, pos);
            return AddGridUVs(grid, dist, opt);
        } else {
            const int R = grid.nRows, C = grid.nCols;
            const int mode = opt.StretchMode.Value();
            const bool real = opt.RealWorld != 0;
            if (R <= 0 || C < 1 || int64_t(uv.m_count) + int64_t(R) * C > INT32_MAX) return -1;
            const int base = uv.m_count;
            uv.ReAllocMem(base + R * C);
            if (uv.m_capacity < base + R * C) return -1;
            if (!real && mode == 1) {
                for (int j = 0; j < R; ++j)
                    for (int k = 0; k < C; ++k) AddUV(V2(T(j), T(k)));
                return base;
            }
            DynamicArray<double> across;  // row rL's x, column cMax's x, column kL's y, row rMax's y
            across.ReAlloc(2 * (R + C));
            if (across.m_count != 2 * (R + C)) return -1;
            V2* d = uv.m_array + base;
            PntGridDistances(grid, pos, [&](int j) { return d + std::size_t(j) * C; });
            auto dist = [&](int j, int k) -> const V2& { return d[std::size_t(j) * C + k]; };
            const int kL = C - 1, rL = R - 1;
            int rMax = 0, cMax = 0;
            double fU = 1, fV = 1;
            GridScale(dist, R, C, real, mode, opt, rMax, cMax, fU, fV);
            double *lastX = across.m_array, *maxX = lastX + C, *lastY = maxX + R, *maxY = lastY + R;
            for (int k = 0; k < C; ++k) lastX[k] = dist(rL, k).x, maxY[k] = dist(rMax, k).y;
            for (int j = 0; j < R; ++j) maxX[j] = dist(j, cMax).x, lastY[j] = dist(j, kL).y;
            const double lastMaxX = lastX[cMax], maxLastY = lastY[rMax];
            for (int j = 0; j < R; ++j) {
                V2* e = d + std::size_t(j) * C;
                for (int k = 0; k < C; ++k) {
                    double u = 0, v = 0;
                    if (lastX[k] != 0) u = e[k].x * fU / lastX[k];
                    else if (lastMaxX != 0) u = maxX[j] * fU / lastMaxX;
                    if (lastY[j] != 0) v = e[k].y * fV / lastY[j];
                    else if (maxLastY != 0) v = maxY[k] * fV / maxLastY;
                    e[k] = V2(T(u), T(v));
                }
            }
            uv.m_count = base + R * C;
            return base;
        }
    }

    // One new pool entry per node of the R x C grid of point indices (row-major), from the node
    // distances dist and opt's stretch mode; then every corner of a cell's polygon that holds a node's
    // point gets that node's entry. A cell's polygon is its quad's when quads is given, else the one
    // polygon using all four node points (the incidence table must be filled). Nothing is mapped
    // when memory is short; a cell whose polygon cannot be looked up is left as it was.
    void MapQuadGrid(const GridArray<int>& grid, const GridArray<Vec2<double>>& dist,
                     const Container2D<QuadPolygon<double>>* quads, const M& mesh, const st_UV_OPTIONS& opt)
    {
        DynamicArray<int> nodes, posList;
        nodes.ReAlloc(4);
        if (nodes.m_count != 4) return;
        const int base = AddGridUVs(grid, dist, opt);
        if (base < 0) return;
        const int C = grid.nCols;
        for (int j = 0; j + 1 < grid.nRows; ++j)
            for (int k = 0; k + 1 < C; ++k) {
                const int nr[4] = {j, j + 1, j + 1, j}, nc[4] = {k, k, k + 1, k + 1};
                for (int n = 0; n < 4; ++n) nodes[n] = grid(nr[n], nc[n]);
                int p = -1;
                if (quads) {
                    const QuadPolygon<double>* q = (*quads)(j, k);
                    if (q) p = q->pol;
                } else {
                    p = mesh.polTopo.FindNPntSharedPol(nodes);
                }
                const UVChain c = Chain(p);
                if (p < 0 || !c) continue;
                // Every node's corners first: a list cut short by a failed growth maps nothing.
                const unsigned failures = ArrayAllocFailures();
                int ends[4];
                posList.m_count = 0;
                for (int n = 0; n < 4; ++n) ends[n] = mesh.polTopo.PntInPolIncid(posList, nodes[n], p);
                if (ArrayAllocFailures() != failures) continue;
                for (int n = 0, i = 0; n < 4; ++n)
                    for (; i < ends[n]; ++i)
                        if (posList[i] >= 0 && posList[i] < c.m_count) c[posList[i]] = base + nr[n] * C + nc[n];
            }
    }

    // The same with the cells' polygons known: cells(j, k) is the polygon of the cell whose first
    // node is (j, k) (-1 for none); every corner of it that holds a node's point gets that node's
    // entry (the incidence table must be current).
    void MapQuadGrid(const GridArray<int>& grid, const GridArray<Vec2<double>>& dist, const GridArray<int>& cells,
                     const M& mesh, const st_UV_OPTIONS& opt)
    {
        const int base = AddGridUVs(grid, dist, opt);
        if (base < 0) return;
        const int C = grid.nCols, lists = mesh.polTopo.pntPolI.Count();
        for (int j = 0; j + 1 < grid.nRows && j < cells.nRows; ++j)
            for (int k = 0; k + 1 < C && k < cells.nCols; ++k) {
                const int p = cells(j, k);
                const UVChain c = Chain(p);
                if (p < 0 || !c) continue;
                const int nr[4] = {j, j + 1, j + 1, j}, nc[4] = {k, k, k + 1, k + 1};
                for (int e = 0; e < 4; ++e) {
                    const int node = grid(nr[e], nc[e]);
                    if (node < 0 || node >= lists) continue;
                    const auto& l = *mesh.polTopo.pntPolI[node];
                    for (int i = 0; i < l.m_count; ++i)
                        if (l.m_array[i].pol == p && l.m_array[i].pos >= 0 && l.m_array[i].pos < c.m_count)
                            c[l.m_array[i].pos] = base + nr[e] * C + nc[e];
                }
            }
    }

    // Fills the corners MapQuadGrid left at -1: along each quad side between its two end corners by
    // the side's distances (alongSides not 0), or else inside the quad's two triangles (c0, c3, c2)
    // and (c2, c1, c0) in the polygon's 2D projection (polygons without one are skipped).
    void InterpolateQuadGrid(Container<DynamicArray<double>>& edgeDist, GridArray<Vec4<int>>& quadEdges,
                             Container2D<QuadPolygon<double>>& quads, M& mesh, int alongSides)
    {
        InterpolateQuadGrid(edgeDist, quadEdges, quads, mesh, alongSides, mesh);
    }
    // The same with the projections taken from shapes, whose polygon i has the chain length and
    // projection of mesh's polygon i (a copy made without its projections maps as the original).
    void InterpolateQuadGrid(Container<DynamicArray<double>>& edgeDist, GridArray<Vec4<int>>& quadEdges,
                             Container2D<QuadPolygon<double>>& quads, M& mesh, int alongSides, const M& shapes)
    {
        DynamicArray<int> posList;
        for (int j = 0; j < quads.Rows(); ++j)
            for (int k = 0; k < quads.Cols(); ++k) {
                const QuadPolygon<double>* q = quads(j, k);
                if (!q) continue;
                const P* pol = PolAt(mesh, q->pol);
                const UVChain c = Chain(q->pol);
                if (!pol || !c || c.m_count != pol->chain.m_count) continue;
                if (alongSides != 0) {
                    if (j >= quadEdges.nRows || k >= quadEdges.nCols) continue;
                    for (int s = 0; s < 4; ++s) {
                        const int e = quadEdges(j, k)[s];
                        if (e < 0 || e >= edgeDist.Count() || !edgeDist[e]) continue;
                        posList.m_count = 0;
                        q->CalcEdgPolPntI(posList, s, true);
                        InterpolateSide(c, posList, *edgeDist[e]);
                    }
                    continue;
                }
                const P* shape = &mesh == &shapes ? pol : PolAt(shapes, q->pol);
                if (!shape || !shape->pol2D || shape->pol2D->m_count != c.m_count) continue;
                const VectorArray<Vec2<double>, double>& p2 = *shape->pol2D;
                int cp[4];
                bool ok = true;
                for (int n = 0; n < 4; ++n) {
                    cp[n] = q->CornPolPos(n);
                    ok = ok && cp[n] >= 0 && cp[n] < c.m_count;
                }
                if (!ok) continue;
                const Vec3<int> triA(cp[0], cp[3], cp[2]), triB(cp[2], cp[1], cp[0]);
                const Vec2<double> ptsA[3] = {p2[cp[0]], p2[cp[3]], p2[cp[2]]};
                const Vec2<double> ptsB[3] = {p2[cp[2]], p2[cp[1]], p2[cp[0]]};
                for (int i = 0; i < c.m_count; ++i) {
                    if (c[i] != -1) continue;
                    const bool inA = IsPntInTriangleEitherWay(ptsA, p2[i]);
                    Vec2<double> out;
                    InterpolatePolInPnt(out, q->pol, p2[i], inA ? triA : triB, inA ? ptsA : ptsB);
                    c[i] = AddUV(V2(T(out.x), T(out.y)));
                }
            }
    }

    // Barycentric interpolation at pt of the UVs of chain p's positions corners over the 2D triangle
    // tri; (0, 0) and false when a corner has no UV or the triangle has no area.
    bool InterpolatePolInPnt(Vec2<double>& out, int p, const Vec2<double>& pt, const Vec3<int>& corners,
                             const Vec2<double>* tri) const
    {
        out = Vec2<double>(0, 0);
        const UVChainC c = Chain(p);
        if (c.m_count <= 0 || !tri) return false;
        const int pos[3] = {corners.x, corners.y, corners.z};
        Vec2<double> w[3];
        for (int i = 0; i < 3; ++i) {
            if (pos[i] < 0 || pos[i] >= c.m_count) return false;
            const int e = c[pos[i]];
            if (e < 0 || e >= uv.m_count) return false;
            w[i] = Vec2<double>(double(uv[e].x), double(uv[e].y));
        }
        const Vec2<double> e1 = tri[1] - tri[0], e2 = tri[2] - tri[0], d = pt - tri[0];
        const double area = e1.Cross(e2);
        // No area, or a sliver whose corner angles are below the geometric zero.
        if (!(std::fabs(area) > 1e-10 * (e1.Length2() + e2.Length2()))) return false;
        const double l1 = d.Cross(e2) / area;
        const double l2 = e1.Cross(d) / area;
        const double l0 = 1 - l1 - l2;
        out = w[0] * l0 + w[1] * l1 + w[2] * l2;
        return true;
    }

    int AddUV(const V2& v)
    {
        const int before = uv.m_count;
        uv.Add(v, 1 + before / 2);
        return uv.m_count > before ? before : -1;
    }

private:
    void AddEmptyChains(int n)
    {
        if (n <= 0) return;
        polUV.Reserve(n, 0);
        for (int i = 0; i < n; ++i) polUV.AddFilled(0, -1, n);
    }
    // A copy of c, an empty chain for a null one.
    void AddCopy(UVChainC c, int growStep)
    {
        if (c) polUV.AddCopy(c, growStep);
        else polUV.AddFilled(0, -1, growStep);
    }
    static const P* PolAt(const M& mesh, int p) { return p >= 0 && p < mesh.pols.Count() ? mesh.pols[p] : nullptr; }
    static int Corners(const M& mesh, int p)
    {
        const P* pol = PolAt(mesh, p);
        return pol ? pol->chain.m_count : 0;
    }

    // The inner corners of one side get UVs between the end corners' by the side's distances.
    void InterpolateSide(UVChain c, const DynamicArray<int>& side, const DynamicArray<double>& d)
    {
        const int n = side.m_count;
        if (n <= 2 || d.m_count != n) return;
        for (int i = 0; i < n; ++i)
            if (side[i] < 0 || side[i] >= c.m_count) return;
        const int ea = c[side[0]], eb = c[side[n - 1]];
        if (ea < 0 || ea >= uv.m_count || eb < 0 || eb >= uv.m_count) return;
        const V2 a = uv[ea], b = uv[eb];
        const double len = d[n - 1];
        for (int i = 1; i + 1 < n; ++i) {
            // Coinciding corners are spread evenly rather than divided by a zero length.
            const double t = len > 1e-10 ? d[i] / len : double(i) / double(n - 1);
            c[side[i]] = AddUV(V2(T(a.x + t * (b.x - a.x)), T(a.y + t * (b.y - a.y))));
        }
    }

public:
    // ---- values at cut points (mesh splitting) ----

    // UV at parameter t of edge e of chain p (from entry e to entry e + 1, cyclic); (0, 0) and false
    // when either end has no UV.
    bool InterpolatePolEdgPnt(Vec2<double>& out, int p, int e, double t) const
    {
        out = Vec2<double>(0, 0);
        const UVChainC c = Chain(p);
        if (c.m_count <= 0 || e < 0 || e >= c.m_count) return false;
        const int i0 = c[e], i1 = c[(e + 1) % c.m_count];
        if (i0 < 0 || i0 >= uv.m_count || i1 < 0 || i1 >= uv.m_count) return false;
        const Vec2<double> a(double(uv[i0].x), double(uv[i0].y)), b(double(uv[i1].x), double(uv[i1].y));
        out = a + (b - a) * t;
        return true;
    }
};

template <class Map, class M, class P>
class UVMaps : public Container<Map> {
public:
    using Base = Container<Map>;
    using V2 = Vec2<double>;
    static constexpr int kGrow = 4;

    UVMaps() = default;
    UVMaps(const UVMaps& src) : Base(src) {}
    UVMaps& operator=(const UVMaps&) = delete;
    ~UVMaps() override = default;

    Map* MapAt(int j) { return j >= 0 && j < this->Count() ? (*this)[j] : nullptr; }
    const Map* MapAt(int j) const { return j >= 0 && j < this->Count() ? (*this)[j] : nullptr; }

    // ---- the list ----

    int AddEmptyMap(const char* name, int n)
    {
        this->Move(new (std::nothrow) Map(DynamicString<char>(name), n), kGrow);
        return this->Count() - 1;
    }
    int FindMap(const char* name) const
    {
        if (!name) return -1;
        for (int j = 0; j < this->Count(); ++j)
            if ((*this)[j] && (*this)[j]->IsName(name)) return j;
        return -1;
    }
    int FindMap(const Map& map) const { return FindMap(map.name.Text()); }
    // The map named name, appended without chains when there is none.
    Map* AddEmptyMapDefer(const char* name, int)
    {
        if (!name) return nullptr;
        const int j = FindMap(name);
        if (j >= 0) return (*this)[j];
        return MapAt(AddEmptyMap(name, 0));
    }
    // Deletes the maps whose pool is empty.
    void ResetUnused()
    {
        for (int j = 0; j < this->Count(); ++j)
            if ((*this)[j] && (*this)[j]->uv.m_count == 0) SetNullInCont(this->m_array, this->m_count, j);
        ShrinkContNull(this->m_array, this->m_count);
    }
    // src's names first (own maps moved, or new ones with n empty chains), then the own maps that
    // matched none, in order. False without change when src has no maps or the new list cannot
    // be had; a new map that cannot be made leaves its slot null.
    bool Unify(const UVMaps& src, int n)
    {
        if (src.Count() <= 0) return false;
        Base fresh;
        fresh.ReAllocMem(src.Count() + this->Count());
        if (fresh.Capacity() < src.Count() + this->Count()) return false;  // no move may grow and lose a map
        for (int i = 0; i < src.Count(); ++i) {
            const char* name = src[i] ? src[i]->name.Text() : "";
            const int j = FindMap(name);
            if (j >= 0) {
                fresh.Move((*this)[j], kGrow);
                this->m_array[j] = nullptr;
            } else {
                Map* m = new (std::nothrow) Map(DynamicString<char>(name), n);
                if (m == nullptr) NoteAllocFailure();
                fresh.Move(m, kGrow);
            }
        }
        for (int j = 0; j < this->Count(); ++j) {
            if (!this->m_array[j]) continue;
            fresh.Move(this->m_array[j], kGrow);
            this->m_array[j] = nullptr;
        }
        this->m_count = 0;
        this->Swap(fresh);
        return true;
    }

    // ---- chains of new polygons, on every map ----

    void AddEmptyUVPol(int corners, int growStep)
    {
        for (int j = 0; j < this->Count(); ++j)
            if (Map* m = MapAt(j)) m->AddEmptyUVPol(corners, growStep);
    }
    void AddUvPolysExt(const M& src)
    {
        for (int j = 0; j < this->Count(); ++j) {
            Map* m = MapAt(j);
            if (!m) continue;
            if (const Map* s = src.uvMaps.MapAt(j)) m->AddUvPolysExt(*s);
            else m->AddEmptyUVPolys(src);
        }
    }
    void AddUvPolysExt(const M& src, const DynamicArray<int>& list)
    {
        for (int j = 0; j < this->Count(); ++j) {
            Map* m = MapAt(j);
            if (!m) continue;
            if (const Map* s = src.uvMaps.MapAt(j)) m->AddUvPolysExt(*s, list);
            else m->AddEmptyUVPolys(src, list);
        }
    }
    void AddUvPol(int p, int growStep)
    {
        for (int j = 0; j < this->Count(); ++j)
            if (Map* m = MapAt(j)) m->AddUvPol(p, growStep);
    }
    // A chain of chain p's entries at the given positions (empty where chain p is).
    void AddUVPol_oldpolpnt(int p, const int* positions, int count, int growStep)
    {
        for (int j = 0; j < this->Count(); ++j) {
            Map* m = MapAt(j);
            if (!m) continue;
            const UVChainC c = m->Chain(p);
            const int n = c.m_count > 0 && positions && count > 0 ? count : 0;
            const int at = m->polUV.Count();
            m->polUV.AddFilled(n, -1, growStep);
            const UVChain out = m->polUV.At(at);
            const UVChainC src = m->Chain(p);  // the pool may have moved
            for (int i = 0; i < out.m_count; ++i) {
                const int k = positions[i];
                out[i] = k >= 0 && k < src.m_count ? src[k] : -1;
            }
        }
    }
    // Chain p of src's map j with fresh pool entries (nothing shared); a -1 chain as long as the
    // last chain p met where src has no map j; an empty chain where src's map has no chain p.
    void AddUVPol_pntext(int p, int growStep, const UVMaps& src)
    {
        int lastLen = 0;
        for (int j = 0; j < this->Count(); ++j) {
            Map* m = MapAt(j);
            if (!m) continue;
            const Map* s = src.MapAt(j);
            const int at = m->polUV.Count();
            if (!s) {
                m->polUV.AddFilled(lastLen, -1, growStep);
                continue;
            }
            const UVChainC c = s->Chain(p);
            if (c) lastLen = c.m_count;
            m->polUV.AddFilled(c.m_count, -1, growStep);
            // s may be m itself: read the source chain after the pool grew.
            const UVChain out = m->polUV.At(at);
            for (int i = 0; i < out.m_count; ++i) {
                const int e = s->Chain(p)[i];
                out[i] = e >= 0 && e < s->uv.m_count ? m->AddUV(s->uv[e]) : -1;
            }
        }
    }
    // One fresh pool entry per idx entry, holding uvs[j] at that index, where src's map j has a
    // non-empty chain p; a -1 chain of idx's length where src has no map j.
    void AddUVPol_pntUVext(const Container<VectorArray<V2, double>>& uvs, const DynamicArray<int>& idx, int growStep,
                           int p, const UVMaps& src)
    {
        for (int j = 0; j < this->Count(); ++j) {
            Map* m = MapAt(j);
            if (!m) continue;
            const Map* s = src.MapAt(j);
            const int at = m->polUV.Count();
            if (!s) {
                m->polUV.AddFilled(idx.m_count, -1, growStep);
                continue;
            }
            m->polUV.AddFilled(s->HasUV(p) ? idx.m_count : 0, -1, growStep);
            const VectorArray<V2, double>* a = j < uvs.Count() ? uvs[j] : nullptr;
            const UVChain out = m->polUV.At(at);
            for (int i = 0; i < out.m_count; ++i) {
                const int k = idx[i];
                out[i] = a && k >= 0 && k < a->m_count ? m->AddUV((*a)[k]) : -1;
            }
        }
    }
    // Entry slot of out's array j becomes the UV of chain p's entry pos in map j ((0, 0) for -1),
    // for every map with a non-empty chain p.
    void EvalPnt(Container<VectorArray<V2, double>>& out, int slot, int p, int pos) const
    {
        for (int j = 0; j < this->Count() && j < out.Count(); ++j) {
            const Map* m = MapAt(j);
            VectorArray<V2, double>* a = out[j];
            if (!m || !a || !m->HasUV(p) || slot < 0 || slot >= a->m_count) continue;
            const UVChainC c = m->Chain(p);
            if (pos < 0 || pos >= c.m_count) continue;
            const int e = c[pos];
            (*a)[slot] = e >= 0 && e < m->uv.m_count ? m->uv[e] : V2(0, 0);
        }
    }

    // ---- chain edits that mirror polygon edits, on every map ----

    void SetPolNull(int p)
    {
        for (int j = 0; j < this->Count(); ++j)
            if (Map* m = MapAt(j)) m->polUV.SetNull(p);
    }
    void SetPolNull(const DynamicArray<int>& list)
    {
        for (int i = 0; i < list.m_count; ++i) SetPolNull(list[i]);
    }
    void ShrinkNullPolys()
    {
        for (int j = 0; j < this->Count(); ++j)
            if (Map* m = MapAt(j)) m->polUV.ShrinkNull();
    }
    void FlipPolygonUV(int p)
    {
        for (int j = 0; j < this->Count(); ++j)
            if (Map* m = MapAt(j)) m->FlipPolygon(p);
    }
    void ShiftPolygonUV(int p, int s)
    {
        for (int j = 0; j < this->Count(); ++j)
            if (Map* m = MapAt(j)) m->ShiftPolygon(p, s);
    }
    // DeletePolPnt for each position in list order (each removal shifts the later entries).
    void DeletePolPntIUV(int p, DynamicArray<int>& positions)
    {
        for (int j = 0; j < this->Count(); ++j)
            if (Map* m = MapAt(j))
                for (int i = 0; i < positions.m_count; ++i) m->DeletePolPnt(p, positions[i]);
    }
    void RepositionUVPolPnt(int p, DynamicArray<int>& order)
    {
        for (int j = 0; j < this->Count(); ++j)
            if (Map* m = MapAt(j)) m->RepositionUVPolPnt(p, order);
    }

    // ---- values at cut points (mesh splitting) ----

    // Entry slot of out's array j becomes the UV at parameter t of edge e of polygon p, for every map
    // with a non-empty chain p. The parameter is rounded to single precision first.
    void EvalOnPolEdg(Container<VectorArray<V2, double>>& out, int slot, int p, int e, double t) const
    {
        const double tf = double(float(t));
        for (int j = 0; j < this->Count() && j < out.Count(); ++j) {
            const Map* m = MapAt(j);
            VectorArray<V2, double>* a = out[j];
            if (!m || !a || !m->HasUV(p) || slot < 0 || slot >= a->m_count) continue;
            V2 v;
            m->InterpolatePolEdgPnt(v, p, e, tf);
            (*a)[slot] = v;
        }
    }
    // Entry slot of out's array j becomes the UV at pt (2D, in the polygon's projection pts) inside
    // polygon p, for every map with a non-empty chain p: linear over the triangle of chain positions
    // 0, 1 and 2 (extrapolated outside it). When those corners have no area, the UV of the nearest
    // corner that has one; (0, 0) when none has.
    void EvalInsidePol(Container<VectorArray<V2, double>>& out, int slot, int p, const VectorArray<V2, double>& pts,
                       const V2& pt) const
    {
        for (int j = 0; j < this->Count() && j < out.Count(); ++j) {
            const Map* m = MapAt(j);
            VectorArray<V2, double>* a = out[j];
            if (!m || !a || !m->HasUV(p) || slot < 0 || slot >= a->m_count) continue;
            V2 v(0, 0);
            if (pts.m_count >= 3) {
                const V2 tri[3] = {pts[0], pts[1], pts[2]};
                if (!m->InterpolatePolInPnt(v, p, pt, Vec3<int>(0, 1, 2), tri)) v = NearestCornerUV(*m, p, pts, pt);
            }
            (*a)[slot] = v;
        }
    }

private:
    static V2 NearestCornerUV(const Map& m, int p, const VectorArray<V2, double>& pts, const V2& pt)
    {
        const UVChainC c = m.Chain(p);
        V2 best(0, 0);
        double bestD = -1;
        for (int k = 0; k < c.m_count && k < pts.m_count; ++k) {
            const int e = c[k];
            if (e < 0 || e >= m.uv.m_count) continue;
            const double d = (pts[k] - pt).Length2();
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = V2(double(m.uv[e].x), double(m.uv[e].y));
            }
        }
        return best;
    }
};
