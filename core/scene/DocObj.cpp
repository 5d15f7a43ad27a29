// DocObj: the inspection overlay's tags, its link to the "Doctor" record and its drawing DocObj::Draw.
#include "core/scene/DocObj.h"

#include "core/cell/model/Tag.h"
#include "core/curves/NurbsSegment.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"

#include <cmath>
#include <cstdio>

namespace {
using V3 = Vec3<double>;
using Seg = BaseSegment<double>;
using Pos = VectorArray<V3, double>;

// Draws labels and marks over an object's points, curves, polygons and surfaces, as chosen by
// integer options in a separate record. DocObj reaches that record through the ExTag at kData,
// which its constructor links to the options' kDoctor tag. Each Draw looks the record up again and
// builds a DocDraw for that one call, so nothing is cached between drawings. DocDraw reads the
// options, runs its steps in a fixed order and leaves out those switched off. The free helpers
// format the labels, group equal knots and find the iso parameters.
constexpr e_Brush kBrush = BRUSH_GREEN;
// Edge rays, label insets and ticks, in pixels.
constexpr int kRayPix = 50;
constexpr int kInsetPix = 15;
constexpr int kKnotTickPix = 15;
constexpr int kIsoTickPix = 8;

// The integer value of the record's tag i; 0 without one.
int OptInt(const HCell& data, int i)
{
    const Tag* t = data.TagValueAt(i);
    return t ? t->Int() : 0;
}

void Text(Viewport& v, const V3& p, const char* format, int k)
{
    // k is the only value passed, so format must hold exactly one integer conversion. A one-letter
    // prefix with the longest int takes 12 characters and fits.
    char buf[32];
    std::snprintf(buf, sizeof buf, format, k);
    v.DRAW_TEXT(p, buf, kBrush);
}

void PntLabels(Viewport& v, const Pos& pts, int mode)
{
    // Mode 1 writes each point's index and mode 2 its coordinates; other values draw nothing.
    for (int i = 0; i < pts.m_count; ++i) {
        if (mode == 1) v.DRAW_INT(pts.m_array[i], i, kBrush);
        else if (mode == 2) v.DRAW_VEC3(pts.m_array[i], pts.m_array[i], kBrush);
    }
}

V3 BoxCentre(const BBox<double, false>& b) { return (b.min + b.max) * 0.5; }

V3 Unit(V3 d)
{
    // A vector that cannot be normalised becomes zero, so an offset built from it vanishes and the
    // label stays on its base point.
    if (!d.Normalize()) return V3(0, 0, 0);
    return d;
}

// The knots from s to n - 1 - s (s the degree of a closed segment), equal neighbours once, each
// with a label "%.2f" or "<multiplicity>x%.2f"; mark(t, label) draws one.
template <class Mark>
void Knots(const Seg& s, Mark mark)
{
    BKnot<double> k;
    s.CalcKnot(k);
    // With 10 knots and degree 3, a closed segment is read from index 3 to 6, an open one from 0
    // to 9.
    const int n = k.Count(), skip = s.closed ? s.Degree() : 0;
    for (int i = skip; i <= n - 1 - skip;) {
        // j stops at the first different knot, so j - i is the multiplicity. The open vector 0 0 0
        // 0 0.5 1 1 1 1 gives "4x0.00", "0.50" and "4x1.00". The comparison is exact, so knots
        // that differ only by rounding are marked separately, perhaps with equal labels.
        int j = i + 1;
        while (j <= n - 1 - skip && k.m_array[j] == k.m_array[i]) ++j;
        char buf[48];
        if (j - i == 1) std::snprintf(buf, sizeof buf, "%.2f", k.m_array[i]);
        else std::snprintf(buf, sizeof buf, "%dx%.2f", j - i, k.m_array[i]);
        mark(k.m_array[i], buf);
        i = j;
    }
}

// The iso parameters of a segment's knot vector for div divisions.
void IsoT(DynamicArray<double>& ts, const Seg& s, int div)
{
    BKnot<double> k;
    s.CalcKnot(k);
    k.CalcIsoT(ts, div, s.closed, false);
}
// The overlay's drawing over the object's geometry, step by step as the record's options ask.
class DocDraw {
public:
    // Binds references to the object's containers instead of copying them, so the object and the
    // viewport must outlive this drawer.
    DocDraw(Viewport& v, const HCell& data, GObj& obj)
        : m_v(v),
          m_data(data),
          m_obj(obj),
          m_px(v.m_pixelSize),
          m_curs(obj.m_curs.curs),
          m_pols(obj.m_polys.pols),
          m_surfs(obj.m_polys.surfs)
    {
    }

    void Draw()
    {
        PointLabels();
        ElementNumbers();
        const bool segI = OptInt(m_data, DocObjData::kCurSegI) != 0;
        if (OptInt(m_data, DocObjData::kCurs) && !segI) CurveNumbers();
        if (OptInt(m_data, DocObjData::kPolys)) PolysAndSurfaces();
        if (segI) SegmentNumbers();
        if (const int mode = OptInt(m_data, DocObjData::kSurfEdgI)) {
            PolygonEdges(mode);
            SurfaceEdges(mode);
        }
        if (OptInt(m_data, DocObjData::kKnots)) {
            CurveKnots();
            SurfaceKnots();
        }
        const int iso = OptInt(m_data, DocObjData::kIso), div = OptInt(m_data, DocObjData::kDivCount);
        // This return skips only the iso step because that step comes last; anything added below
        // it would also depend on these two options.
        if (iso == 0 || div <= 0) return;
        CurveIso(iso, div);
        // Mode 3 has no surface form, and SurfaceIso would treat it as mode 1.
        if (iso != 3) SurfaceIso(iso, div);
    }

private:
    // 1. Points by index or position.
    void PointLabels()
    {
        PntLabels(m_v, m_obj.m_elem.inPnts, OptInt(m_data, DocObjData::kElemPntIPos));
        PntLabels(m_v, m_obj.m_curs.pnts.pos, OptInt(m_data, DocObjData::kCursPntIPos));
        PntLabels(m_v, m_obj.m_polys.pnts.pos, OptInt(m_data, DocObjData::kSurfPntIPos));
    }

    // 2. Input elements at the centres of their points' boxes.
    void ElementNumbers()
    {
        if (!OptInt(m_data, DocObjData::kElemPol)) return;
        const Elements& elem = m_obj.m_elem;
        for (int j = 0; j < elem.elemPnts.Rows(); ++j) {
            BBox<double, false> box;
            // The box starts inverted so that the first point added sets both corners; IsValid
            // below then decides whether there is a centre to number.
            box.SetInverted();
            box.set = true;
            const int* row = elem.elemPnts.Row(j);
            // Indices outside the input points are passed over: with 5 points, an element listing
            // 0, 5 and -1 is boxed around point 0 alone.
            for (int i = 0; row && i < elem.elemPnts.Count(j); ++i)
                if (row[i] >= 0 && row[i] < elem.inPnts.m_count) box.AddPnt(elem.inPnts.m_array[row[i]]);
            if (box.IsValid()) m_v.DRAW_INT(BoxCentre(box), j, kBrush);
        }
    }

    // 3. Curves, unless the segments are numbered.
    void CurveNumbers()
    {
        for (int j = 0; j < m_curs.Count(); ++j) {
            const Cur* c = m_curs[j];
            if (!c) continue;
            // The bubble's centre is preferred and the box is the fallback; a curve with neither
            // gets no number.
            if (c->bubble.IsSet()) Text(m_v, c->bubble.center, "c%d", j);
            else if (c->box.IsValid()) Text(m_v, BoxCentre(c->box), "c%d", j);
        }
    }

    // 4. Polygons and surfaces.
    void PolysAndSurfaces()
    {
        for (int j = 0; j < m_pols.Count(); ++j) {
            // An empty chain has no corners to take a centre from. The numbers stay container
            // positions, so skipped polygons leave gaps in them.
            if (!m_pols[j] || m_pols[j]->chain.m_count == 0) continue;
            V3 c;
            m_pols[j]->CalculatePolCenter(c);
            Text(m_v, c, "p%d", j);
        }
        for (int j = 0; j < m_surfs.Count(); ++j)
            if (m_surfs[j]) Text(m_v, BoxCentre(m_surfs[j]->Box()), m_surfs[j]->IsFSurf() ? "f%d" : "n%d", j);
    }

    // 5. Segments at their middles.
    void SegmentNumbers()
    {
        for (int j = 0; j < m_curs.Count(); ++j)
            for (int k = 0; m_curs[j] && k < m_curs[j]->segs.Count(); ++k) {
                const Seg& s = *m_curs[j]->segs[k];
                V3 p;
                // The middle is taken in the segment's parameter, which need not be half its
                // length. The number k restarts at 0 on each curve.
                s.CalcPnt(p, s.MidT());
                Text(m_v, p, "s%d", k);
            }
    }

    // 6. Polygon edges: tangents (3), normals (2) or numbers (1).
    void PolygonEdges(int mode)
    {
        for (int j = 0; j < m_pols.Count(); ++j) {
            const Pol* p = m_pols[j];
            // n is 0 for a missing polygon or one without a point set, which skips both the normal
            // and the edge loop.
            const int n = p && p->pnts ? p->chain.m_count : 0;
            V3 norm(0, 0, 0);
            if (n > 0) p->CalcPolNorm(norm);
            for (int k = 0; k < n; ++k) {
                // The modulo closes the chain: with 4 corners, edge 3 runs from corner 3 back to
                // corner 0.
                const int a = p->chain.m_array[k], b = p->chain.m_array[(k + 1) % n];
                const Pos& pos = p->pnts->pos;
                if (a < 0 || a >= pos.m_count || b < 0 || b >= pos.m_count) continue;
                const V3 m = (pos.m_array[a] + pos.m_array[b]) * 0.5;
                // Mode 1 subtracts the outward direction, so the number lands inside the polygon.
                // For a bottom edge along +x with normal +z, the cross product is -y and the label
                // moves 15 pixels towards +y.
                const V3 along = Unit(pos.m_array[b] - pos.m_array[a]);
                if (mode == 3) m_v.DRAW_RAY(BRay<double>(m, along), BRUSHSIZE_0, kRayPix, kBrush);
                else if (mode == 2) m_v.DRAW_RAY(BRay<double>(m, Unit(norm)), BRUSHSIZE_0, kRayPix, kBrush);
                // Outward of an anticlockwise polygon: the edge's direction across its normal.
                else if (mode == 1) Text(m_v, m - Unit(along.Cross(norm)) * (kInsetPix * m_px), "e%d", k);
            }
        }
    }

    // 6. Surface edges, as the polygons'.
    void SurfaceEdges(int mode)
    {
        for (int j = 0; j < m_surfs.Count(); ++j) {
            Surf* s = m_surfs[j];
            for (int ih = 0; s && ih < s->IhCount(); ++ih)
                for (int k = 0; k < s->EdgCount(ih) && k < (*s)[ih].Count(); ++k) {
                    const Seg* e = (*s)[ih][k];
                    if (!e || !s->IsEdgOuterNotSing(ih, k)) continue;
                    // One parameter serves both the edge point and the surface query, so a
                    // tangent, normal or number belongs to the spot where it is drawn.
                    const IhEdgT<double> at{ih, k, e->MidT()};
                    BRay<double> r;
                    e->CalcPnt(r.origin, at.t);
                    if (mode == 3) {
                        s->CalcEdgTan(r, at);
                        m_v.DRAW_RAY(BRay<double>(r.origin, Unit(r.direction)), BRUSHSIZE_0, kRayPix, kBrush);
                    } else if (mode == 2) {
                        V3 nrm;
                        // An edge for which the surface reports no normal is left without a ray.
                        if (s->CalcEdgNorm(nrm, at))
                            m_v.DRAW_RAY(BRay<double>(r.origin, Unit(nrm)), BRUSHSIZE_0, kRayPix, kBrush);
                    } else if (mode == 1 && s->CalcEdgPerpOut(r, s->CalcOrient(ih), at)) {
                        Text(m_v, r.origin - Unit(r.direction) * (kInsetPix * m_px), "e%d", k);
                    }
                }
        }
    }

    // 7. Knots of curve segments that are not lines.
    void CurveKnots()
    {
        for (int j = 0; j < m_curs.Count(); ++j)
            for (int k = 0; m_curs[j] && k < m_curs[j]->segs.Count(); ++k) {
                const Seg& s = *m_curs[j]->segs[k];
                if (s.IsLSEG()) continue;
                // Knots calls this once per group of equal knots, so a repeated knot gets one dot
                // and one label.
                Knots(s, [&](double t, const char* label) {
                    V3 p;
                    s.CalcPnt(p, t);
                    m_v.DRAW_PNT(p, BRUSHSIZE_1, kBrush);
                    m_v.DRAW_TEXT(p, label, kBrush);
                });
            }
    }

    // 7. Knots of surface edges that are not lines, with a tick outwards.
    void SurfaceKnots()
    {
        for (int j = 0; j < m_surfs.Count(); ++j) {
            Surf* s = m_surfs[j];
            for (int ih = 0; s && ih < s->IhCount(); ++ih)
                for (int k = 0; k < s->EdgCount(ih) && k < (*s)[ih].Count(); ++k) {
                    const Seg* e = (*s)[ih][k];
                    if (!e || e->IsLSEG()) continue;
                    Knots(*e, [&](double t, const char* label) {
                        BRay<double> r;
                        e->CalcPnt(r.origin, t);
                        // The position is copied first because CalcEdgPerpOut receives r to write
                        // its result into.
                        const V3 p = r.origin;
                        // If no outward direction is found, end stays at the knot: no tick is
                        // drawn and the label sits on the point itself.
                        V3 end = p;
                        if (s->CalcEdgPerpOut(r, s->CalcOrient(ih), IhEdgT<double>{ih, k, t})) {
                            end = p + Unit(r.direction) * (kKnotTickPix * m_px);
                            m_v.DRAW_LINE(p, end, kBrush);
                        }
                        m_v.DRAW_TEXT(end, label, kBrush);
                    });
                }
        }
    }

    // 8. Iso parameters of the curves: points (1), first (2) or second (3) derivatives.
    void CurveIso(int iso, int div)
    {
        for (int j = 0; j < m_curs.Count(); ++j) {
            const Cur* c = m_curs[j];
            if (!c) continue;
            if (iso == 1) {
                Pos pts;
                // Points are worked out for the whole curve in one call, while the derivatives
                // below go segment by segment.
                Seg::CalcIsoDivPoints(pts, c->segs, div, c->IsClosed(), true);
                for (int i = 0; i < pts.m_count; ++i) m_v.DRAW_PNT(pts.m_array[i], BRUSHSIZE_1, kBrush);
                continue;
            }
            for (int k = 0; k < c->segs.Count(); ++k) {
                const Seg& s = *c->segs[k];
                // The IsNSEG test has to come before the static_cast, which makes no check of its
                // own at run time.
                if (s.IsLSEG() || !s.IsNSEG()) continue;
                const NurbsSegment<double>& ns = static_cast<const NurbsSegment<double>&>(s);
                DynamicArray<double> ts;
                IsoT(ts, s, div);
                for (int i = 0; i < ts.m_count; ++i) {
                    BRay<double> d;
                    if (iso == 2) ns.CalcDer(d, ts.m_array[i]);
                    else ns.CalcAcc(d, ts.m_array[i]);
                    // The derivative is drawn at its full length, not normalised: from (1,0,0)
                    // with derivative (0,6,0) the line ends at (1,6,0). Long lines therefore mean
                    // a fast parameter, not an error in scale.
                    const V3 end = d.origin + d.direction;
                    m_v.DRAW_LINE(d.origin, end, kBrush);
                    m_v.DRAW_PNT(end, BRUSHSIZE_1, kBrush);
                }
            }
        }
    }

    // 8. Iso parameters of the surfaces' outer edges: points with a tick inwards (1) or tangents.
    void SurfaceIso(int iso, int div)
    {
        for (int j = 0; j < m_surfs.Count(); ++j) {
            Surf* s = m_surfs[j];
            for (int ih = 0; s && ih < s->IhCount(); ++ih)
                for (int k = 0; k < s->EdgCount(ih) && k < (*s)[ih].Count(); ++k) {
                    const Seg* e = (*s)[ih][k];
                    if (!e || e->IsLSEG() || !s->IsEdgOuterNotSing(ih, k)) continue;
                    DynamicArray<double> ts;
                    // The parameters come from this edge's own knot vector, so neighbouring edges
                    // may be divided at different places.
                    IsoT(ts, *e, div);
                    for (int i = 0; i < ts.m_count; ++i) {
                        const IhEdgT<double> at{ih, k, ts.m_array[i]};
                        BRay<double> r;
                        e->CalcPnt(r.origin, at.t);
                        const V3 p = r.origin;
                        if (iso == 2) {
                            s->CalcEdgTan(r, at);
                            // Unlike the fixed-length rays of SurfaceEdges, this tangent keeps the
                            // length the surface gives it.
                            m_v.DRAW_LINE(p, p + r.direction, kBrush);
                            m_v.DRAW_PNT(p + r.direction, BRUSHSIZE_1, kBrush);
                        } else {
                            m_v.DRAW_PNT(p, BRUSHSIZE_1, kBrush);
                            // The tick is subtracted from the point, which turns the outward
                            // direction inwards; at 0.5 units per pixel it is 4 units long.
                            // Without a direction only the dot remains.
                            if (s->CalcEdgPerpOut(r, s->CalcOrient(ih), at))
                                m_v.DRAW_LINE(p, p - Unit(r.direction) * (kIsoTickPix * m_px), kBrush);
                        }
                    }
                }
        }
    }

    Viewport& m_v;
    const HCell& m_data;
    GObj& m_obj;
    const double m_px;
    const Container<Cur>& m_curs;
    const Container<Pol>& m_pols;
    // Not const, unlike the two containers above, because the drawing works through plain Surf
    // pointers taken from it.
    Container<Surf>& m_surfs;
};
}  // namespace

DocObj::DocObj(Elements& elem, Opt& opt) : GObj(elem)
{
    // The data tag has to exist before SetData looks it up. Without a kDoctor tag in the options
    // the link stays empty and Draw shows nothing.
    DocObj::AllocTags();
    if (Tag* doctor = opt.TagValueAt(Opt::kDoctor)) SetData(*doctor);
}

DocObj::~DocObj() = default;

void DocObj::AllocTags()
{
    // The count is taken before GObj adds its tags, so an object without tags gets the base set
    // and then "Data". One whose count is already above kData gets nothing new, which makes
    // repeated calls harmless.
    const int n = TagCount();
    if (n == 0) GObj::AllocTags();
    if (n <= kData) AddExTag("Data");
}

void DocObj::SetData(Tag& tag)
{
    BTag* t = TagAt(kData);
    // The type test guards the static_cast below; a missing tag or one of another kind leaves the
    // link unchanged.
    if (!t || !t->IsExTag()) return;
    ExTag* ex = static_cast<ExTag*>(t);
    // The old target is released before the new one is set, so the link is never moved while it
    // still holds another tag.
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(tag);
}

HCell* DocObj::Data() const
{
    const BTag* t = TagAt(kData);
    const Tag* target = t && t->IsExTag() ? static_cast<const ExTag*>(t)->Target() : nullptr;
    // Null covers a missing link, an empty one and a value that is not an HCell; Draw treats all
    // three as nothing to show.
    return target ? dynamic_cast<HCell*>(target->Value()) : nullptr;
}

void DocObj::Draw(Viewport& v, Scene&)
{
    const HCell* data = Data();
    if (!data) return;
    DocDraw(v, *data, *this).Draw();
}
