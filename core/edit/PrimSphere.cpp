// _PrimObj's sphere and ellipsoid: a latitude-longitude grid of polygons, or eight rational
// biquadratic octants.
#include "core/edit/PrimObj.h"
#include "core/edit/PrimSteps.h"

#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"

#include <cmath>

namespace {

using prim::V3;

// (RX, RY, RZ) of the mode; false for an elliptic mode without radius b.
bool Radii(V3& r, int mode, double a, const double* b, double z)
{
    // A null b is tested as 0, so the circular modes pass without a second radius; a NaN or
    // infinite b is refused in every mode, even where it is not read afterwards.
    if (!prim::Finite({a, b ? *b : 0, z})) return false;
    if (mode == 3) {
        if (!b) return false;
        // Signs of b and z are dropped, a is taken as it comes. With a = 2, b = -3 and z = 0 the
        // radii are (2, 3, 3).
        r = V3(a, std::fabs(*b), std::fabs(z != 0 ? z : *b));
    } else {
        r = V3(a, a, z != 0 ? std::fabs(z) : a);
    }
    return true;
}

}  // namespace

void _PrimObj::AllocSphere(int type, int mode, double a, const double* b, double z, int segs, int colour,
                           const char* name, st_UV_OPTIONS& uv)
{
    // The negated test also stops a NaN radius, before the flat flag or the colours are touched.
    if (!(a >= prim::kMinSize)) return;
    m_flat = false;
    if (type == POLYS_TYPE_POLYS) AllocSpherePolys(mode, a, b, z, segs, name, uv);
    else if (type == POLYS_TYPE_NURBS) AllocSphereNurbs(mode, a, b, z);
    m_polys.SetSketchColor(colour);
}

void _PrimObj::AllocSpherePolys(int mode, double a, const double* b, double z, int segs, const char* name,
                                st_UV_OPTIONS& uv)
{
    prim::SpherePolys(m_polys, mode, a, b, z, segs, name, uv);
}

void _PrimObj::AllocSphereNurbs(int mode, double a, const double* b, double z)
{
    prim::SphereNurbs(m_polys, mode, a, b, z);
}

void prim::SpherePolys(Polys& mesh, int mode, double a, const double* b, double z, int segs, const char* name,
                       st_UV_OPTIONS& uv)
{
    V3 r;
    if (segs < 1 || !Radii(r, mode, a, b, z)) return;
    const int64_t n = segs, around = 4 * n, up = 2 * n;
    // Two poles plus one ring of points for each inner latitude, added to what the mesh already
    // holds. For segs = 2, around is 8 and up is 4, giving 2 + 8 * 3 = 26 points.
    if (2 + around * (up - 1) + mesh.pnts.Count() > prim::kMaxPoints) return;
    prim::UVPlan plan;
    // One row more than there are meridians, so that the seam has a row of its own in the UV grid.
    GridArray<int>* g = plan.AddGrid(int(around + 1), int(up + 1));
    if (!g) return;
    GridArray<int>& G = *g;
    // Each pole is a single point that every meridian's row refers to, so the cells touching it
    // must be built as triangles.
    const int south = mesh.pnts.AddPoint(V3(0, 0, -r.z), 16);
    const int north = mesh.pnts.AddPoint(V3(0, 0, r.z), 16);
    for (int i = 0; i < around; ++i) {
        const double lon = double(i) * (2 * M_PI) / double(around);
        G(i, 0) = south;
        G(i, int(up)) = north;
        for (int j = 1; j < up; ++j) {
            // Runs strictly between the poles: for segs = 1, up is 2 and the one inner latitude is
            // 0, which makes an octahedron of 6 points and 8 triangles.
            const double lat = double(j) * M_PI / double(up) - M_PI / 2;
            G(i, j) = mesh.pnts.AddPoint(
                V3(std::cos(lat) * std::cos(lon) * r.x, std::cos(lat) * std::sin(lon) * r.y, std::sin(lat) * r.z),
                int(around));
        }
    }
    // The last row repeats the first meridian's indices. This closes the surface without doubled
    // points and lets the cell loop read i + 1 without wrapping.
    for (int j = 0; j <= up; ++j) G(int(around), j) = G(0, j);
    // Each cell's polygon kept, so that the UV step need not search the poles' long lists.
    GridArray<int>* cells = plan.CellsOf(0);
    DynamicArray<int> c;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < up; ++j) {
            c.m_count = 0;
            if (j == 0) {
                // All three chain shapes run clockwise seen from outside, that is, inward; the
                // flip at the end turns them together. A new shape must keep this direction.
                for (int k : {G(i, 0), G(i, 1), G(i + 1, 1)}) c.Add(k, 4);
            } else if (j == up - 1) {
                for (int k : {G(i, j), G(i, j + 1), G(i + 1, j)}) c.Add(k, 4);
            } else {
                for (int k : {G(i, j), G(i, j + 1), G(i + 1, j + 1), G(i + 1, j)}) c.Add(k, 4);
            }
            const int p = prim::AddPol(mesh, c, {}, prim::kMarkCap);
            // A polygon that could not be added comes back as -1, which is also the cell grid's
            // mark for none.
            if (cells) (*cells)(i, j) = p;
        }
    // The UVs are mapped while the chains still have their building direction; the flip then
    // reverses polygons and UVs together, so the two stay matched.
    prim::UVStep(mesh, plan, name, uv, 2);
    mesh.FlipPolysUV();
}

void prim::SphereNurbs(Polys& mesh, int mode, double a, const double* b, double z)
{
    V3 r;
    if (!Radii(r, mode, a, b, z)) return;
    // The lattice {-1, 0, 1}^3, x outermost, scaled before the nets read it.
    const int base = mesh.pnts.Count();
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int zz = -1; zz <= 1; ++zz) mesh.pnts.AddPoint(V3(x * r.x, y * r.y, zz * r.z), 27);
    if (mesh.pnts.Count() != base + 27) return;
    // Inverts the loop order above: at(1, 0, -1) is base + 18 + 3 + 0 = base + 21. The count check
    // before it matters because one missing point would shift every later index.
    const auto at = [&](int x, int y, int zz) { return base + (x + 1) * 9 + (y + 1) * 3 + (zz + 1); };
    // The cosine of 45 degrees, the middle weight of a quarter circle as a rational quadratic. The
    // net's weights are products of two such arcs, hence w * w = 0.5 in the centre.
    const double w = 0.7071067811865476;
    GridArray<double> weights;
    if (!weights.Alloc(3, 3)) return;
    const double wt[3][3] = {{1, w, 1}, {w, 0.5, w}, {1, w, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) weights(i, j) = wt[i][j];
    // The equator's corners in quarter order: each octant runs from one to the next.
    const int ring[5][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // diag[q] is where the tangents at ring[q] and ring[q + 1] meet: (-1, 0) and (0, -1) give (-1,
    // -1), the middle control point of that quarter.
    const int diag[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    GridArray<int> net;
    if (!net.Alloc(3, 3)) return;
    for (int lower = 1; lower >= 0; --lower)
        for (int q = 0; q < 4; ++q) {
            const int rows[3][2] = {
                {ring[q][0], ring[q][1]}, {diag[q][0], diag[q][1]}, {ring[q + 1][0], ring[q + 1][1]}};
            for (int i = 0; i < 3; ++i) {
                const int x = rows[i][0], y = rows[i][1];
                if (lower) {
                    // The same pole index fills this column for all three i, so that edge of the
                    // patch collapses to a point.
                    net(i, 0) = at(0, 0, -1);
                    net(i, 1) = at(x, y, -1);
                    net(i, 2) = at(x, y, 0);
                } else {
                    net(i, 0) = at(x, y, 0);
                    net(i, 1) = at(x, y, 1);
                    net(i, 2) = at(0, 0, 1);
                }
            }
            NSurf* s = new (std::nothrow) NSurf(mesh.pnts);
            // On failure only the unfinished octant is freed; those already moved into the mesh
            // stay there.
            if (!s || !s->surface || !s->surface->AddCP(net, &weights)) {
                delete s;
                return;
            }
            s->surface->AllocEdgSeg();
            // The octant nets face inward by the surfaces' normal (Sv x Su): turned outward.
            s->FlipSurf();
            mesh.surfs.Move(s, 8);
        }
}
