// The geometry object's conversions: mesh edges to curves, polylines and curve groups to polygons,
// curve groups and closed curves to flat faces. They work on the containers they are given.
#include <cmath>

#include "core/mesh/BBtree.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/PolIntersect.h"
#include "core/scene/GObj.h"

void GObj::CONVERT_Polys_Curs(Curs& out, Polys& mesh) { mesh.ExportEdgCurs(out); }

int GObj::CONVERT_PolyLines_Polys(Polys& out, Curs& curs, double tol, DynamicArray<int>* ids)
{
    return out.AddPolyLines(curs, tol, ids);
}

void GObj::CONVERT_Groups_Polys(Polys& out, CGroups& groups, double freezeErr, bool deleteInside,
                                const Vec3<double>& dir, double tol, DynamicArray<int>* ids)
{
    out.AddGroupsPolys(groups, freezeErr, deleteInside, dir, tol, ids);
}

void GObj::CONVERT_Groups_Nurbs(Polys& out, CGroups& groups, bool deleteInside, const Vec3<double>& dir, double tol)
{
    out.AddGroupsNurbs(groups, deleteInside, dir, tol);
}

int GObj::CONVERT_Curs_Nurbs(Polys& out, Curs& curs, double) { return out.AddCursNurbs(curs); }

namespace {

// Boxes overlap unless a minimum minus tol lies strictly above the other maximum.
bool Overlap(const BBox<double, false>& a, const BBox<double, false>& b, double tol)
{
    for (int i = 0; i < 3; ++i)
        if (a.min[i] - tol > b.max[i] || b.min[i] - tol > a.max[i]) return false;
    return true;
}

// A free end of a cutting segment: only its position is known.
PNTEDGPARAMPARAM FreeEnd(const Vec3<double>& p)
{
    PNTEDGPARAMPARAM r;
    r.pnt = p;
    r.pntI = -1;
    r.polPntI = -1;
    r.edgI = -1;
    r.edg_t = -1.0;
    r.cut_t = -1.0;
    return r;
}

}  // namespace

void GObj::CUT_Polys_PolyLines(CutEdg& edg, const BBtree<Pol>& tree, Curs& curs, double tol)
{
    DynamicArray<int> cand;
    for (int i = 0; i < curs.curs.Count(); ++i) {
        Cur* c = curs.curs[i];
        if (!c || c->segs.Count() == 0) continue;
        c->RefreshBox();
        cand.m_count = 0;
        tree.CalculateOverlapedBBox(cand, c->box, tol);
        for (int j = 0; j < c->segs.Count(); ++j) {
            const BaseSegment<double>& s = *c->segs[j];
            Vec3<double> a, b;
            s.CalcPnt(a, s.StartT());
            s.CalcPnt(b, s.EndT());
            BBox<double, false> sb;
            sb.Set2Pnt(a, b);
            sb.min -= Vec3<double>(tol, tol, tol);
            sb.max += Vec3<double>(tol, tol, tol);
            for (int k = 0; k < cand.m_count; ++k) {
                const int p = cand[k];
                if (p < 0 || p >= edg.pols.Count() || !edg.pols[p]) continue;
                const Pol& pol = *edg.pols[p];
                if (!Overlap(sb, pol.box, tol)) continue;
                double da = 0, db = 0;
                pol.CalculatePnt2PolDist(da, db, a, b);
                if (!(std::fabs(da) < tol && std::fabs(db) < tol)) continue;
                edg.cutPolygonWithEdge(p, edg, -1, FreeEnd(a), FreeEnd(b), tol);
            }
        }
    }
}
