// Curves for the command and tool tests: polylines and circles of the core's curve set written
// to the host as 'CUR2' polygons through one edit, optionally selected; curves sampled and compared.
#pragma once

#include <vector>

#include "core/curves/Curs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace lw_curves {
using V3 = Vec3<double>;

// A curve through the points, each piece a degree-1 NURBS segment; closed when the last point is
// the first.
inline void Polyline(Points<double>& pnts, Container<Cur>& curs, const std::vector<V3>& line)
{
    std::vector<int> ids;
    for (std::size_t k = 0; k < line.size(); ++k)
        ids.push_back(k + 1 == line.size() && k > 0 && line[k] == line[0] ? ids[0] : pnts.AddPoint(line[k], 8));
    Cur* cur = new Cur(pnts, -1, -1);
    curs.Move(cur, 2);
    for (std::size_t k = 0; k + 1 < ids.size(); ++k) {
        VectorArray<Vec4<double>, double> pw;
        DynamicArray<int> idx;
        for (int i : {ids[k], ids[k + 1]}) {
            const V3 v = pnts.pos.m_array[i];
            idx.Add(i, 2);
            pw.Add(Vec4<double>(v.x, v.y, v.z, 1), 2);
        }
        BKnot<double> knots;
        knots.degree = 1;
        for (double t : {0.0, 0.0, 1.0, 1.0}) knots.Add(t, 4);
        cur->MoveSegBB(new NurbsSegment<double>(pw, knots, &idx), true, true, 4);
    }
}

// A full circle of radius r about c (the origin) in the z = 0 plane, of four quarter arcs.
inline void Circle(Points<double>& pnts, Container<Cur>& curs, double r, const V3& c = V3(0, 0, 0))
{
    const V3 on[4] = {c + V3(r, 0, 0), c + V3(0, r, 0), c + V3(-r, 0, 0), c + V3(0, -r, 0)};
    const V3 corner[4] = {c + V3(r, r, 0), c + V3(-r, r, 0), c + V3(-r, -r, 0), c + V3(r, -r, 0)};
    int ids[4];
    for (int k = 0; k < 4; ++k) ids[k] = pnts.AddPoint(on[k], 8);
    Cur* cur = new Cur(pnts, -1, -1);
    curs.Move(cur, 2);
    for (int k = 0; k < 4; ++k) {
        const int c = pnts.AddPoint(corner[k], 8);
        cur->AddArcSeg(ids[k], c, ids[(k + 1) % 4], 4);
    }
}

// Points along every segment of the curves (ends and three inner ones), curve by curve.
inline std::vector<std::vector<V3>> Samples(const Curs& curs)
{
    std::vector<std::vector<V3>> out;
    for (int c = 0; c < curs.curs.Count(); ++c) {
        std::vector<V3> pts;
        for (int k = 0; k < curs.curs[c]->segs.Count(); ++k) {
            const BaseSegment<double>& s = *curs.curs[c]->segs[k];
            for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                V3 p;
                s.CalcPnt(p, s.StartT() + f * (s.EndT() - s.StartT()));
                pts.push_back(p);
            }
        }
        out.push_back(pts);
    }
    return out;
}

// Point by point within tol.
inline bool Near(const std::vector<V3>& a, const std::vector<V3>& b, double tol)
{
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if ((a[k] - b[k]).Length() > tol) return false;
    return true;
}

// The curves make fills written as 'CUR2' polygons in one committed edit; selected with select.
template <class F>
void Write(LwHost& host, F&& make, bool select = true)
{
    LwMeshEditOp* op = host.Command()->editBegin(0, 0, kLwEditSelUser);
    if (!op) return;
    LwElements e;
    e.Bind(op);
    if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
    Points<double> pnts;
    Container<Cur> curs;
    make(pnts, curs);
    e.WriteCurs(curs, pnts, "Nurbs Curve", nullptr);
    op->done(op->state, kLwEditOk, 0);
    e.Bind(nullptr);
    if (!select) return;
    LwMeshBuilder b(host.polygons);
    for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeCUR2)) b.SelectPolygon(h);
}
}  // namespace lw_curves
