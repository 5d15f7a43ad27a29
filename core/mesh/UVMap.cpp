// UV maps: the node distances of a quad grid for quad-grid mapping, and the either-way point-in-triangle test.

#include "core/mesh/UVMap.h"

namespace {

// The point of grid node (j, k) of R x C quads: a corner of the quad at or before it.
int NodePnt(const Container2D<QuadPolygon<double>>& quads, int j, int k)
{
    const int R = quads.Rows(), C = quads.Cols();
    // Nodes outnumber quads by one each way, so a node on the last row or column is read from the
    // last quad: with R = 2 and C = 3, node (2, 3) is corner 2 of quad (1, 2).
    const QuadPolygon<double>* q = quads(j < R ? j : R - 1, k < C ? k : C - 1);
    if (!q) return -1;
    if (j < R) return q->CornPnt(k < C ? 0 : 3);
    return q->CornPnt(k < C ? 1 : 2);
}

double PntDist(const VectorArray<Vec3<double>, double>& pos, int a, int b)
{
    // A -1 from NodePnt (no quad there) ends here as length 0, so the running sum just carries on.
    if (a < 0 || a >= pos.m_count || b < 0 || b >= pos.m_count) return 0;
    return (pos[b] - pos[a]).Length();
}

}  // namespace

void CalculateDistancesFromQuadGrid(GridArray<Vec2<double>>& dist, Container<DynamicArray<double>>& edgeDist,
                                    GridArray<Vec4<int>>& quadEdges, VectorArray<Vec3<double>, double>& pos,
                                    Container2D<QuadPolygon<double>>& quads, int pathLengths, int, int)
{
    const int R = quads.Rows(), C = quads.Cols();
    if (!quadEdges.Alloc(R, C)) return;
    quadEdges.Set(Vec4<int>(-1, -1, -1, -1));
    auto add = [&](const QuadPolygon<double>* q, int side) {
        DynamicArray<double>* d = q ? q->CalcEdgDist(pos, side, true) : nullptr;
        if (!d) return -1;
        const int before = edgeDist.Count();
        edgeDist.Move(d, 4 * C);
        // The index holds only if the list really grew; -1 marks a side without distances.
        return edgeDist.Count() > before ? before : -1;
    };
    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k) {
            const QuadPolygon<double>* q = quads(j, k);
            Vec4<int>& e = quadEdges(j, k);
            // Row by row order matters: the left and upper quads already hold their indices, and a
            // -1 there is taken over too.
            e[0] = k > 0 ? quadEdges(j, k - 1)[2] : add(q, 0);
            e[1] = add(q, 1);
            e[2] = add(q, 2);
            e[3] = j > 0 ? quadEdges(j - 1, k)[1] : add(q, 3);
        }

    if (!dist.Alloc(R + 1, C + 1)) return;
    dist.Set(Vec2<double>(0, 0));
    // With no quads, the C - 1 and R - 1 below would index before the grid.
    if (R <= 0 || C <= 0) return;
    // Length of side s of quad (j, k), or of the straight segment between two nodes.
    auto length = [&](int j, int k, int s, int ja, int ka, int jb, int kb) {
        if (pathLengths != 0) {
            const int e = quadEdges(j, k)[s];
            const DynamicArray<double>* d = e >= 0 && e < edgeDist.Count() ? edgeDist[e] : nullptr;
            // The distances accumulate along the side, so the last one is its whole length.
            return d && d->m_count > 0 ? (*d)[d->m_count - 1] : 0.0;
        }
        return PntDist(pos, NodePnt(quads, ja, ka), NodePnt(quads, jb, kb));
    };
    for (int j = 0; j <= R; ++j)
        for (int k = 0; k <= C; ++k) {
            Vec2<double>& d = dist(j, k);
            if (j > 0) {
                // The last column has no quad to its right and takes side 2 of the quad to its
                // left.
                const double l = k < C ? length(j - 1, k, 0, j - 1, k, j, k) : length(j - 1, C - 1, 2, j - 1, k, j, k);
                d.x = dist(j - 1, k).x + l;
            }
            if (k > 0) {
                const double l = j < R ? length(j, k - 1, 3, j, k - 1, j, k) : length(R - 1, k - 1, 1, j, k - 1, j, k);
                d.y = dist(j, k - 1).y + l;
            }
        }
}

bool IsPntInTriangleEitherWay(const Vec2<double>* tri, const Vec2<double>& p)
{
    const double a = (tri[1] - tri[0]).Cross(p - tri[0]);
    const double b = (tri[2] - tri[1]).Cross(p - tri[1]);
    const double c = (tri[0] - tri[2]).Cross(p - tri[2]);
    // For (0, 0), (1, 0), (0, 1) and p = (0.25, 0.25) the products are 0.25, 0.5 and 0.25;
    // reversing the triangle negates all three. Zero, on an edge line, passes both tests.
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}
