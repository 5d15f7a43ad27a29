// The curve, segment, surface, pick, bubble and shape-instance drawings of the viewport: declared
// with the viewport, drawn here over its lines, where curves, surfaces and geometry objects are
// known.
#include "core/curves/BBubble.h"
#include "core/curves/Curs.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"
#include "core/mesh/ShpInst.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/GObj.h"

namespace {
using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;
using Seg = BaseSegment<double>;

// Segments are drawn through this many points per span.
constexpr int kSpanDiv = 32;

// Lines between consecutive points; the joints of segments, listed twice, draw no line.
void DrawPolyline(Viewport& v, const Pos& pts, e_Brush brush)
{
    // Starting at 1 pairs each point with the one before it, so an empty or one-point array draws
    // nothing.
    for (int k = 1; k < pts.m_count; ++k)
        if (!(pts.m_array[k - 1] == pts.m_array[k])) v.DRAW_LINE(pts.m_array[k - 1], pts.m_array[k], brush);
}

// An index out of range and an empty entry both come back as null, so callers need only one test.
const Seg* SegAt(const Container<Seg>& segs, int i) { return i >= 0 && i < segs.Count() ? segs[i] : nullptr; }

// Looks up the curve first and then its segment; null when either index misses.
const Seg* CurSeg(const Curs& curs, int cur, int seg)
{
    const Cur* c = cur >= 0 && cur < curs.curs.Count() ? curs.curs[cur] : nullptr;
    return c ? SegAt(c->segs, seg) : nullptr;
}
}  // namespace

// The curve is sampled in its own coordinates and each sample is then carried to the world through
// cs. Spans are therefore divided the same way wherever the curve is placed.
void Viewport::DRAW_CUR(const NurbsCurve<double>& c, const CSys<double>& cs, e_Brush brush)
{
    Pos pts;
    Seg::CalcSpanDivPoints(pts, c.segs, kSpanDiv, c.IsClosed(), false);
    // The sample is copied first because the result is written over the same array element that
    // supplies the input.
    for (int k = 0; k < pts.m_count; ++k) cs.CalcPntCsToWorld(pts.m_array[k], V3(pts.m_array[k]));
    DrawPolyline(*this, pts, brush);
}

void Viewport::DRAW_CUR(const Container<BaseSegment<double>>& segs, bool closed, e_Brush brush)
{
    Pos pts;
    Seg::CalcSpanDivPoints(pts, segs, kSpanDiv, closed, false);
    DrawPolyline(*this, pts, brush);
}

// Works in pixels when the viewport has pixel lines; otherwise the same segments go through the
// world-line overload.
void Viewport::DRAW_CUR_SCR(const Container<BaseSegment<double>>& segs, bool closed, e_Brush brush)
{
    if (!HasPixelLines()) {
        DRAW_CUR(segs, closed, brush);
        return;
    }
    Pos pts;
    for (int j = 0; j < segs.Count(); ++j)
        if (segs[j]) segs[j]->CalcSpanDivPoints(pts, kSpanDiv, false, 2);
    // The array holds the samples of all the segments, so neighbours are joined across segment
    // borders as well.
    for (int k = 1; k < pts.m_count; ++k) {
        const Vec2<int> a = CalcPntWorldToPix(pts.m_array[k - 1]), b = CalcPntWorldToPix(pts.m_array[k]);
        // Samples closer than a pixel often land on the same one: if both come out as (100, 40),
        // nothing is drawn for that pair.
        if (!(a == b)) DRAW_LINE_PIX(a, b, brush);
    }
}

void Viewport::DRAW_NSEG(const BaseSegment<double>& s, e_Brush brush)
{
    Pos pts;
    s.CalcSpanDivPoints(pts, kSpanDiv, false, 2);
    DrawPolyline(*this, pts, brush);
}

// Draws only the part of the segment between parameters t0 and t1, as DRAW_NSEGEND needs for half
// a segment.
void Viewport::DRAW_NSEG(const BaseSegment<double>& s, double t0, double t1, e_Brush brush)
{
    Pos pts;
    s.CalcSpanDivPoints(pts, t0, t1, kSpanDiv);
    DrawPolyline(*this, pts, brush);
}

// Marks the half of the picked segment that belongs to the picked end, with a point at both ends
// of that half.
void Viewport::DRAW_NSEGEND(const Curs& curs, const CurPick<double>& pick, e_Brush brush)
{
    const Seg* s = CurSeg(curs, pick.ItemI(), pick.EdgI());
    if (!s) return;
    const bool atEnd = pick.IsEdgEndPntI(s->Count());
    // For a segment running from 0 to 1 with its middle at 0.5, a pick of the end gives 0.5 to 1
    // and any other pick gives 0 to 0.5.
    const double t0 = atEnd ? s->MidT() : s->StartT(), t1 = atEnd ? s->EndT() : s->MidT();
    V3 a, b;
    s->CalcPnt(a, t0);
    s->CalcPnt(b, t1);
    DRAW_PNT(a, BRUSHSIZE_1, brush);
    DRAW_PNT(b, BRUSHSIZE_1, brush);
    // A straight segment needs just one line, so it is not sampled.
    if (s->IsLSEG()) DRAW_LINE(a, b, brush);
    else DRAW_NSEG(*s, t0, t1, brush);
}

// The pick may name a curve segment, a polygon edge or a surface edge, tested in that order; any
// other pick draws nothing. Each branch checks its indices against the object's present geometry
// before reading it.
void Viewport::DRAW_PICKSEG(const GObj& o, const GeomPick<double>& pick, e_Brush brush)
{
    const int item = pick.ItemI(), edg = pick.EdgI();
    if (pick.IsCurI()) {
        if (const Seg* s = CurSeg(o.m_curs, item, edg)) DRAW_NSEG(*s, brush);
        return;
    }
    if (pick.IsPolEdg()) {
        const Container<Pol>& pols = o.m_polys.pols;
        const Pol* p = item >= 0 && item < pols.Count() ? pols[item] : nullptr;
        // A missing polygon counts as zero edges, which keeps the range test below simple.
        const int n = p ? p->chain.m_count : 0;
        if (!p || !p->pnts || edg < 0 || edg >= n) return;
        // The last edge closes the polygon: in a chain of 4, edge 3 runs from entry 3 to entry (3
        // + 1) % 4 = 0.
        const int i = p->chain.m_array[edg], j = p->chain.m_array[(edg + 1) % n];
        const Pos& pos = p->pnts->pos;
        // Chain entries are indices into the point array, so they are checked separately from the
        // edge number.
        if (i < 0 || i >= pos.m_count || j < 0 || j >= pos.m_count) return;
        DRAW_LINE(pos.m_array[i], pos.m_array[j], brush);
        return;
    }
    if (pick.IsSurfEdgI()) {
        const Container<Surf>& surfs = o.m_polys.surfs;
        const Surf* s = item >= 0 && item < surfs.Count() ? surfs[item] : nullptr;
        // Ih chooses the loop of the surface, and the edge index then counts within that loop.
        const int ih = pick.Ih();
        if (!s || ih < 0 || ih >= s->IhCount()) return;
        if (const Seg* e = SegAt((*s)[ih], edg)) DRAW_NSEG(*e, brush);
    }
}

void Viewport::DRAW_SURF(const Surf& s, e_Brush brush)
{
    for (int i = 0; i < s.IhCount(); ++i) {
        const Container<Seg>& loop = s[i];
        for (int k = 0; k < s.EdgCount(i); ++k)
            if (s.IsEdgAlloc(k))
                if (const Seg* e = SegAt(loop, k)) DRAW_NSEG(*e, brush);
    }
}

// A loop or edge index out of range draws nothing.
void Viewport::DRAW_SURFEDG(const Surf& s, int loop, int edge, e_Brush brush)
{
    if (loop < 0 || loop >= s.IhCount()) return;
    if (const Seg* e = SegAt(s[loop], edge)) DRAW_NSEG(*e, brush);
}

void Viewport::DRAW_BUB(const BBubble<double>& b, e_Brush brush)
{
    // Only a centre and a radius are known, so the sphere takes the world axes and has its origin
    // moved to the centre.
    CSys<double> cs = CSys<double>::World();
    cs.origin = b.center;
    DRAW_SPH(cs, b.radius, 32, brush);
}

void Viewport::DRAW_INST_COL(const ShpInst& i, e_Brush brush)
{
    // A copy, because the sphere and cylinder cases move the origin and the instance must keep its
    // own system.
    CSys<double> cs = i.cs;
    // Type 1 is drawn as a sphere, 2 as a box and 3 as two circles; any other type draws nothing.
    switch (i.collType.Int()) {
        case 1:
            i.CalcBubCent(cs.origin);
            DRAW_SPH(cs, i.BubRadius(), 8, brush);
            break;
        case 2: {
            BBox<double, false> box;
            Vec3<double> mn, mx;
            i.CollBox(mn, mx);
            box.Set2Pnt(mn, mx);
            DRAW_BOX(cs, box, brush);
            break;
        }
        case 3: {
            const double r = i.CylRadius();
            i.CalcCylCentDown(cs.origin);
            DRAW_CIRC(cs, r, 8, brush);
            // The second circle lies size.z further along K: from a lower centre at (0, 0, 0) with
            // K = (0, 0, 1) and size.z = 3, it is drawn at (0, 0, 3).
            cs.origin += cs.K * i.size.z;
            DRAW_CIRC(cs, r, 8, brush);
            break;
        }
        default:
            break;
    }
}
