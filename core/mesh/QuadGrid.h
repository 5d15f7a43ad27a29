// Regular structure in a mesh for quad-grid UV mapping and quad meshing: the rectangular patches of
// four-sided polygons, and the choice of four corners on one polygon (or on the one unplaced
// polygon across a side of a placed patch) so that neighbouring patches line up.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/QuadPolygon.h"

class Polys;

// Appends every four-cornered polygon to quads (index order) and, per rectangular patch of quads
// linked across shared, consistently running edges, one polygon grid (rows x columns of polygon
// indices) to polGrids and one point grid (one larger each way) to pntGrids. Each quad lands in
// at most one grid. Needs the mesh's current point-polygon incidences.
void CalculateQuadGrids(const Polys& mesh, DynamicArray<int>& quads, Container<GridArray<int>>& polGrids,
                        Container<GridArray<int>>& pntGrids);

// Four corners of polygon p's outer loop (made anticlockwise in the polygon's own projection, which
// is built when missing) as a patch. mode 1 takes the corners of smallest inner angle in cs, any
// other mode the loop corners nearest to the corners of the loop's box in cs; a triangle repeats the
// corner opposite its shortest edge. hints (may be null): two loop points that must be corners and
// whose edge becomes side (side + 2) mod 4; without hints the corner nearest to the box's minimum
// comes first. cs is rewritten: origin at the first corner, X toward the second, Z kept. False (qp
// and cs untouched) without a loop of 3 corners, for a hint not on the loop or not on one side.
bool CalcQPol(Polys& mesh, QuadPolygon<double>& qp, CSys<double>& cs, int p, int mode, const Vec2<int>* hints,
              int side);

// The patch of the one polygon across side side (0 to 3) of q that neither q nor any patch of
// placed holds, its shared edge on the side opposite side. False when no such polygon, or more
// than one, uses the side's first edge, or when that polygon has no normal. Needs current
// incidences.
bool CalculateAdjacentQPol(Polys& mesh, QuadPolygon<double>& qp, const QuadPolygon<double>& q,
                           const Container2D<QuadPolygon<double>>& placed, int side, int mode);

// The point grid of a quad grid of R x C cells: (R + 1) x (C + 1) mesh points, node (j, k) the
// point of corner 0 of cell (j, k), the last column from corner 3 of the row's last cell, the last
// row from corner 1 of the column's last cell and the far node from corner 2 of cell (R - 1, C - 1):
// every corner of the patch once. A missing cell or corner gives -1; an empty quad grid (or no
// memory) an empty point grid. cornerOf (may be null: each corner itself) reads corner c of every
// cell as its corner cornerOf[c], as if the cells' corners had been exchanged so.
template <class T>
void CalculatePntGridFromQuadGrid(GridArray<int>& grid, const Container2D<QuadPolygon<T>>& quads,
                                  const int* cornerOf = nullptr)
{
    const int R = quads.Rows(), C = quads.Cols();
    if (R <= 0 || C <= 0 || !grid.Alloc(R + 1, C + 1)) {
        grid.Reset();
        return;
    }
    auto corner = [&](int j, int k, int c) {
        const QuadPolygon<T>* q = quads(j, k);
        return q ? q->CornPnt(cornerOf ? cornerOf[c] : c) : -1;
    };
    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k) grid(j, k) = corner(j, k, 0);
    for (int j = 0; j < R; ++j) grid(j, C) = corner(j, C - 1, 3);
    for (int k = 0; k < C; ++k) grid(R, k) = corner(R - 1, k, 1);
    grid(R, C) = corner(R - 1, C - 1, 2);
}

// The running lengths of CalculateDistancesFromPntGrid written through row(j), a pointer to the
// nCols entries of row j (rows written in order, each after the one before).
template <class Row>
inline void PntGridDistances(const GridArray<int>& pnts, const VectorArray<Vec3<double>, double>& pos, Row&& row)
{
    const int R = pnts.nRows, C = pnts.nCols;
    const unsigned n = unsigned(pos.m_count);
    const Vec3<double>* p = pos.m_array;
    auto length = [&](int a, int b) { return unsigned(a) >= n || unsigned(b) >= n ? 0.0 : (p[b] - p[a]).Length(); };
    for (int j = 0; j < R; ++j) {
        const int* g = pnts.rows[j];
        const int* gUp = j > 0 ? pnts.rows[j - 1] : nullptr;
        Vec2<double>* d = row(j);
        const Vec2<double>* dUp = j > 0 ? row(j - 1) : nullptr;
        for (int k = 0; k < C; ++k) {
            d[k].x = gUp ? dUp[k].x + length(gUp[k], g[k]) : 0.0;
            d[k].y = k > 0 ? d[k - 1].y + length(g[k - 1], g[k]) : 0.0;
        }
    }
}

// The running lengths of a point grid's lines, straight from node to node: dist(j, k).x the length
// along column k from row 0, dist(j, k).y along row j from column 0 (a node outside pos adds no
// length). dist takes the point grid's shape; empty for an empty point grid (or no memory).
inline void CalculateDistancesFromPntGrid(GridArray<Vec2<double>>& dist, const GridArray<int>& pnts,
                                          const VectorArray<Vec3<double>, double>& pos)
{
    const int R = pnts.nRows, C = pnts.nCols;
    if (R <= 0 || C <= 0 || !dist.Alloc(R, C)) {
        dist.Reset();
        return;
    }
    PntGridDistances(pnts, pos, [&](int j) { return dist.rows[j]; });
}

// Appends the polygon of every cell, row by row (an empty cell gives -1).
template <class T>
void ExportPolIfromQuadGrid(DynamicArray<int>& out, const Container2D<QuadPolygon<T>>& quads)
{
    const int n = quads.Rows() * quads.Cols();
    for (int j = 0; j < quads.Rows(); ++j)
        for (int k = 0; k < quads.Cols(); ++k) {
            const QuadPolygon<T>* q = quads(j, k);
            out.Add(q ? q->pol : -1, n);
        }
}
