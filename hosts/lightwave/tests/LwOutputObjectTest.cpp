// The object the outside programs check (CTest lw_output_outside): a build writes a closed
// 2 x 1 x 1 box of six faces, a three-segment 'CUR2', a 'WSUR' face of curves with a hole and a
// 4 x 3 'WSUR' net; the mesh read back is checked closed and outward, and the decoded curves and
// nets are evaluated by the core. With KALDO_LW_OUTSIDE_DIR set, the object is saved there
// ("out.obj" and its sidecar) with the core's evaluation ("core_eval.json").
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/Language.h"
#include "core/foundation/NumberText.h"
#include "core/mesh/Pol.h"
#include "core/mesh/UVMap.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "standins/lightwave/LwHost.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

// Builds one segment from the points that idx names in the shared list. The knot vector must have
// idx.size() + p + 1 entries, for example 3 + 2 + 1 = 6 for the degree 2 segment below, and
// weights needs one entry per index.
NurbsSegment<double>* Segment(Points<double>& pnts, const std::vector<int>& idx, int p,
                              const std::vector<double>& knots, const std::vector<double>& weights)
{
    VectorArray<Vec4<double>, double> pw;
    DynamicArray<int> indices;
    const int n = int(idx.size());
    for (int j = 0; j < n; ++j) {
        const V3 P = pnts.pos[idx[std::size_t(j)]];
        const double w = weights[std::size_t(j)];
        // Control points are stored with the coordinates already multiplied by the weight. The
        // point (1, 2, 0.5) with weight 0.5 becomes (0.5, 1, 0.25, 0.5).
        pw.Add(Vec4<double>(P.x * w, P.y * w, P.z * w, w), n);
        indices.Add(idx[std::size_t(j)], n);
    }
    BKnot<double> k;
    k.degree = p;
    for (double t : knots) k.Add(t, int(knots.size()));
    return new NurbsSegment<double>(pw, k, &indices);
}

std::string Num(double v)
{
    char buf[40];
    // A negative result means the value could not be formatted. Writing null instead keeps the
    // output valid JSON.
    return FormatShortest(buf, sizeof buf, v) >= 0 ? buf : "null";
}
std::string Point(const V3& p) { return "[" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + "]"; }

// 101 parameters over the knot vector's domain.
std::vector<double> Params(const BKnot<double>& k)
{
    std::vector<double> t;
    // Both ends are included: i = 0 gives StartT and i = 100 gives EndT. On the domain 0 to 2, i =
    // 50 gives 1.
    for (int i = 0; i <= 100; ++i) t.push_back(k.StartT() + (k.EndT() - k.StartT()) * (i / 100.0));
    return t;
}
std::string List(const std::vector<double>& v)
{
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Num(v[i]);
    return s + "]";
}
}  // namespace

TEST(LwOutside, TheSavedObjectIsAClosedBoxWithItsCurvesAndSurfaces)
{
    GlobalFunc previous = SetGlobalFunc(&LwHost::Global);
    LwHost host;
    host.polygons.objectName = "Outside";
    host.currentSurface = "Box";
    LwScene scene;
    LwWrap wrap(scene);
    LwElements e;
    // BeginEdit opens the edit that all writes below go through. It stays open until EndEdit, and
    // the object is read back in a second edit.
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    e.BuildBegin(wrap);

    // The box: its corners, each face anticlockwise about its outward normal.
    Points<double> pnts;
    // The bits of k choose the corner: bit 0 is x (0 or 2), bit 1 is y and bit 2 is z. So k = 5 is
    // (2, 0, 1).
    for (int k = 0; k < 8; ++k) pnts.AddPoint(V3(k & 1 ? 2 : 0, k & 2 ? 1 : 0, k & 4 ? 1 : 0), 64);
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    Container<Pol> pols;
    std::vector<std::vector<V3>> loops;
    for (const auto& f : faces) {
        pols.Move(new Pol(pnts, f, 4), 6);
        loops.push_back({});
        for (int k : f) loops.back().push_back(pnts.pos[k]);
    }
    // The input is checked before it is written, so a later failure of the same check points to
    // the writing or reading and not to the table of faces.
    const MeshReport before = CheckMesh(FacesOf(loops));
    ASSERT_TRUE(before.Solid()) << before.Text();
    EXPECT_EQ(before.volume, 2.0);
    Elements::MeshUVMaps maps;
    e.WritePolys(pols, maps, nullptr);

    // The curve: degrees 1, 2, 3, weights other than 1.
    const int c0 = pnts.Count();
    for (int k = 0; k < 7; ++k) pnts.AddPoint(V3(k * 0.5, 2 + (k % 2) * 0.75, 0.25 * k), 64);
    Container<Cur> curs;
    Cur* cur = new Cur(pnts, 2, -1);
    curs.Move(cur, 1);
    // Neighbouring segments share their end point, c0 + 1 and then c0 + 3, so 2 + 3 + 4 control
    // points need just seven points. End knots repeated degree + 1 times make each segment pass
    // through its end points, which joins the pieces.
    cur->MoveSegBB(Segment(pnts, {c0, c0 + 1}, 1, {0, 0, 1, 1}, {1, 1}), true, false, 3);
    cur->MoveSegBB(Segment(pnts, {c0 + 1, c0 + 2, c0 + 3}, 2, {0, 0, 0, 1, 1, 1}, {1, 0.5, 1}), true, false, 3);
    cur->MoveSegBB(Segment(pnts, {c0 + 3, c0 + 4, c0 + 5, c0 + 6}, 3, {0, 0, 0, 0, 2, 2, 2, 2}, {1, 2, 0.75, 1}), true,
                   false, 3);
    e.WriteCurs(curs, pnts, "Nurbs Curve", nullptr);

    // The face of curves (an outline and a hole, lines) and the 4 x 3 net.
    Container<Surf> surfs;
    FSurf* face = new FSurf(pnts);
    // Seen from +z the outline runs anticlockwise and the hole clockwise.
    const V3 ring[2][4] = {{V3(0, 0, 3), V3(4, 0, 3), V3(4, 3, 3), V3(0, 3, 3)},
                           {V3(1, 1, 3), V3(1, 2, 3), V3(2, 2, 3), V3(2, 1, 3)}};
    for (const auto& r : ring) {
        const int first = pnts.Count();
        for (const V3& p : r) pnts.AddPoint(p, 64);
        NurbsCurve<double>* loop = face->AddEmptyCurM(2);
        for (int s = 0; s < 4; ++s)
            loop->MoveSegBB(Segment(pnts, {first + s, first + (s + 1) % 4}, 1, {0, 0, 1, 1}, {1, 1}), true, false, 4);
    }
    surfs.Move(face, 2);
    NSurf* net = new NSurf(pnts);
    NurbsSurface<double>& s = *net->surface;
    ASSERT_TRUE(s.Pw.Alloc(4, 3) && s.pntIdx.Alloc(4, 3));
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) {
            const V3 P(5 + r, k, 0.5 * ((r + k) % 2));
            // Since r * 3 is a multiple of 3, the weight depends on the column alone: 1, 1.25 and
            // 1.5 for k = 0, 1, 2.
            const double w = 1.0 + 0.25 * ((r * 3 + k) % 3);
            s.pntIdx.rows[r][k] = pnts.AddPoint(P, 64);
            s.Pw.rows[r][k] = Vec4<double>(P.x * w, P.y * w, P.z * w, w);
        }
    s.knotU.degree = 2;
    // Four rows of degree 2 need 4 + 2 + 1 = 7 knots, and the inner knot 0.5 splits u into two
    // spans. Three columns need six knots and have a single span.
    for (double t : {0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0}) s.knotU.Add(t, 8);
    s.knotV.degree = 2;
    for (double t : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) s.knotV.Add(t, 8);
    // The control points were written straight into the rows, so the box has to be refreshed once
    // they are final.
    net->RefreshPwBox();
    surfs.Move(net, 2);
    e.DrawSurfaces(surfs, pnts);
    host.EndEdit();

    // Read back: the faces closed and outward, the NURBS decoded and evaluated.
    LwElements back;
    back.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    // Six box faces, one curve, one face of curves and one net.
    ASSERT_EQ(back.PolCount(), 9);
    std::vector<std::vector<V3>> hostLoops;
    for (int p = 0; p < back.PolCount(); ++p) {
        // Curves and surfaces are polygons of the host too. They must stay out of the loops, or
        // the solid check would count them as faces.
        if (!back.IsFace(p)) continue;
        hostLoops.push_back({});
        for (int k = 0; k < back.elemPnts.Count(p); ++k)
            hostLoops.back().push_back(back.inPnts[back.elemPnts.Row(p)[k]]);
    }
    const MeshReport after = CheckMesh(FacesOf(hostLoops));
    EXPECT_TRUE(after.Solid()) << after.Text();
    EXPECT_EQ(after.faces, 6);
    EXPECT_EQ(after.volume, 2.0);

    Points<double> rp;
    DynamicArray<int> map;
    map.ReAlloc(back.PntCount());
    // One map and one point list serve every curve and surface acquired below, so both are set up
    // outside the loop. The entries start at -1, which is no valid index.
    for (int k = 0; k < map.m_count; ++k) map[k] = -1;
    std::string curves, nets;
    for (int p = 0; p < back.PolCount(); ++p) {
        if (back.IsNurbsCurve2(p)) {
            std::unique_ptr<Cur> c(back.AcquireNCur2(rp, p, map));
            ASSERT_NE(c, nullptr);
            ASSERT_EQ(c->segs.Count(), 3);
            std::string segs;
            for (int k = 0; k < c->segs.Count(); ++k) {
                BKnot<double> knot;
                // Parameters are taken per segment, over its own domain: the first two run from 0
                // to 1, the third from 0 to 2.
                c->segs[k]->CalcKnot(knot);
                EXPECT_EQ(c->segs[k]->Degree(), k + 1);
                const std::vector<double> ts = Params(knot);
                std::string points;
                for (double t : ts) {
                    V3 at;
                    c->segs[k]->CalcPnt(at, t);
                    points += (points.empty() ? "" : ", ") + Point(at);
                }
                segs += std::string(k ? ",\n  " : "") + "{\"t\": " + List(ts) + ", \"points\": [" + points + "]}";
            }
            curves += std::string(curves.empty() ? "" : ",\n ") + "{\"polygon\": " + std::to_string(p) +
                      ", \"segments\": [" + segs + "]}";
        } else if (back.IsNurbsSurface(p)) {
            std::unique_ptr<Surf> sf(back.AcquireSurf(rp, p, map));
            ASSERT_NE(sf, nullptr);
            // The face of curves also comes back as a surface but not as an NSurf, and the cast
            // below is valid only for an NSurf.
            if (!sf->IsNSurf()) continue;
            const NurbsSurface<double>& n = *static_cast<const NSurf&>(*sf).surface;
            const std::vector<double> us = Params(n.knotU), vs = Params(n.knotV);
            std::string rows;
            for (double u : us) {
                std::string row;
                for (double v : vs) {
                    V3 at;
                    n.CalcPnt(at, u, v);
                    row += (row.empty() ? "" : ", ") + Point(at);
                }
                rows += std::string(rows.empty() ? "" : ",\n  ") + "[" + row + "]";
            }
            nets += std::string(nets.empty() ? "" : ",\n ") + "{\"polygon\": " + std::to_string(p) +
                    ", \"u\": " + List(us) + ", \"v\": " + List(vs) + ", \"points\": [" + rows + "]}";
        }
    }
    // Without these two checks, a loop that recognised no curve or net would pass unnoticed.
    EXPECT_FALSE(curves.empty());
    EXPECT_FALSE(nets.empty());
    host.EndEdit();

    if (const char* dir = std::getenv("KALDO_LW_OUTSIDE_DIR")) {
        std::string error;
        ASSERT_TRUE(host.SaveObject(std::string(dir) + "/out.obj", error)) << error;
        // The directory must already exist, since ofstream creates a file but no directory.
        std::ofstream eval(std::string(dir) + "/core_eval.json");
        eval << "{\"curves\": [" << curves << "],\n\"nets\": [" << nets << "]}\n";
        ASSERT_TRUE(eval.good());
    }
    SetGlobalFunc(previous);
}
