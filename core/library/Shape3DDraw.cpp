// Shape3D drawing: the preview mesh and its guides, the line thumbnail and the placing guides.
#include <algorithm>

#include "core/curves/BMaterial.h"
#include "core/curves/Elements.h"
#include "core/gx/viewport/Viewport.h"
#include "core/library/BThumbDraw.h"
#include "core/library/Shape3D.h"

namespace {

using V3 = Vec3<double>;

// Extents at or below this count as zero. The tests are written as !(x > kTol), so a NaN is turned
// away as well, before anything is divided by it.
constexpr double kTol = 1e-10;

// Indexed by m_variant for LIB_SHINGLE; the bound of 10 in Label() has to follow the length of
// this table.
const char* const kShingleLabels[11] = {"shingle", "left",      "right",      "top",         "top-start", "top-end",
                                        "slope",   "slope-end", "barge-left", "barge-right", "connect"};

double MaxSize(const V3& s) { return std::max(s.x, std::max(s.y, s.z)); }

V3 Scaled(const V3& p, const V3& s) { return V3(p.x * s.x, p.y * s.y, p.z * s.z); }

bool HasContent(const Polys& m)
{
    return m.pnts.Count() > 0 || m.pols.Count() > 0 || m.surfs.Count() > 0 || m.insts.Count() > 0;
}

}  // namespace

// Two rows of three factors: the first three give the drawn x of a point, the last three its drawn
// y. The point (1, 0, 0) lands at about (0.78, -0.36).
const double Shape3D::kThumbOblique[6] = {0.7825458632811686,  0.6194294552950832,  0.06268270713974564,
                                          -0.3604866558388586, 0.36871186888203816, 0.8567969005007143};
const double Shape3D::kThumbFront[6] = {
    0.8574929257125443, 0, 0.5144957554275266, 0.16151387344901041, 0.9494472740166542, -0.26918978908168406};

// Null means the type has no label at all, while an empty string means a known type with a variant
// or pivot count that has none. Callers test for null alone, so the empty string still reaches
// their text call. Elements go by their pivot count, not by m_variant.
const char* Shape3D::Label() const
{
    const int v = m_variant;
    switch (m_id.type) {
        case LIB_WINDOW:
        case LIB_DOOR:
            return v == 0 ? "front" : (v == 1 ? "front-back" : "");
        case LIB_SHINGLE:
            return v >= 0 && v <= 10 ? kShingleLabels[v] : "";
        case LIB_ELEMENT:
            return m_pivots.m_count == 1 ? "1-pivot" : (m_pivots.m_count == 2 ? "2-pivot" : "");
        case LIB_FURNITURE:
            return v == 0 ? "floor" : (v == 1 ? "wall" : "");
        default:
            return nullptr;
    }
}

// Fits the shape at its own size and then shrinks or grows it evenly until its largest side is 1.
// A size of (2, 4, 1) gives the factor 0.25 and sides of 0.5, 1 and 0.25. The box covers the guide
// outline too, which may reach beyond the mesh.
void Shape3D::DrawGx(BBox<double, false>& box, Elements& preview)
{
    if (!HasContent(m_mesh)) return;
    const double m = MaxSize(m_size);
    // No proportions to keep for a shape of no size.
    if (!(m > kTol)) return;
    // Copied first: the preview may be the shape's own element set.
    Container<BMaterial> mats;
    if (m_elements) mats = m_elements->mats;
    preview.Reset(true);
    preview.mats = mats;
    Polys fit(preview);
    // Mode 0 writes polygons without an instance record, nested shapes included.
    _TransfShape(fit, CSys<double>::World(), m_size, 0);
    CSys<double> cs = CSys<double>::World();
    cs.I.x = cs.J.y = cs.K.z = 1 / m;
    fit.TransfCStoWORLD(cs);
    preview.WritePolys(fit.pols, fit.uvMaps, nullptr);
    box.set = true;
    // Starting from an inverted box lets the first added point set both its minimum and its
    // maximum.
    box.SetInverted();
    for (int k = 0; k < fit.pnts.pos.m_count; ++k) box.AddPnt(fit.pnts.pos.m_array[k]);
    for (int k = 0; k < m_outline.m_count; ++k) box.AddPnt(Scaled(m_outline.m_array[k], m_size) * (1 / m));
}

void Shape3D::DrawHelpersGx(Viewport& vp)
{
    const double m = MaxSize(m_size);
    if (!IsPresetValid() || !(m > kTol)) return;
    // The size with its largest side brought to 1, the same scaling DrawGx gives the mesh, so the
    // guides lie on the preview.
    const V3 s = m_size * (1 / m);
    for (int k = 0; k + 1 < m_outline.m_count; ++k)
        vp.DRAW_LINE(Scaled(m_outline.m_array[k], s), Scaled(m_outline.m_array[k + 1], s), BRUSH_DARK_GREEN);
    if (m_pivots.m_count == 1) {
        vp.DRAW_CROSS(Scaled(m_pivots.m_array[0], s), 6, CSys<double>::World(), BRUSH_RED);
    } else {
        // With no pivots this loop does not run, so m_array[0] is not read from an empty list.
        for (int k = 1; k < m_pivots.m_count; ++k)
            vp.DRAW_LINE(Scaled(m_pivots.m_array[0], s), Scaled(m_pivots.m_array[k], s), BRUSH_RED);
    }
    if (const char* label = Label()) vp.DRAW_TEXT(V3(0, 0, 0), label, BRUSH_DARK_GREEN);
    vp.DRAW_TEXT(FileNamePos(vp), m_id.name.Text(), BRUSH_DARK_GREEN);
}

void Shape3D::drawShapeThumb(BThumbDraw& d, bool label)
{
    if (!IsPresetValid()) return;
    const bool oblique =
        m_id.type == LIB_3D || m_id.type == LIB_SHINGLE || (m_id.type == LIB_FURNITURE && m_variant == 0);
    const double* c = oblique ? kThumbOblique : kThumbFront;
    // Flattens a point to the drawing plane; z is set to 0, so the bounding box below measures x
    // and y alone.
    auto project = [c](const V3& p) {
        return V3(c[0] * p.x + c[1] * p.y + c[2] * p.z, c[3] * p.x + c[4] * p.y + c[5] * p.z, 0);
    };
    Polys fit(*m_mesh.elem);
    _TransfShape(fit, CSys<double>::World(), m_size, 0);
    // Mesh points, outline and pivots share one array in this order, so one bounding box fits all
    // three. Outline points start at nPnts and pivots at nPnts + nOut.
    const int nPnts = fit.pnts.pos.m_count, nOut = m_outline.m_count, nPiv = m_pivots.m_count;
    VectorArray<V3, double> pts;
    pts.ReAlloc(nPnts + nOut + nPiv);
    // A count that differs means the array did not get its memory, and the writes below would run
    // past its end.
    if (pts.m_count != nPnts + nOut + nPiv) return;
    for (int k = 0; k < nPnts; ++k) pts.m_array[k] = project(fit.pnts.pos.m_array[k]);
    for (int k = 0; k < nOut; ++k) pts.m_array[nPnts + k] = project(Scaled(m_outline.m_array[k], m_size));
    for (int k = 0; k < nPiv; ++k) pts.m_array[nPnts + nOut + k] = project(Scaled(m_pivots.m_array[k], m_size));
    BBox<double, false> r;
    r.set = true;
    r.SetInverted();
    for (int k = 0; k < pts.m_count; ++k) r.AddPnt(pts.m_array[k]);
    const double w = r.max.x - r.min.x, h = r.max.y - r.min.y;
    // Points without extent have nothing to scale to the square.
    if (!(std::max(w, h) > kTol)) return;
    // Moving the lower left corner to the origin leaves scale and offset as the only steps to the
    // unit square.
    for (int k = 0; k < pts.m_count; ++k) pts.m_array[k] = pts.m_array[k] - V3(r.min.x, r.min.y, 0);
    // The longer side fills the square and the shorter one is centred. For w = 4 and h = 2 the
    // scale is 0.25, the drawn height 0.5, and yOffset = 2 * 0.5 / 4 = 0.25 leaves equal room
    // below and above.
    if (w > h) {
        d.xScale = d.yScale = 1 / w;
        d.xOffset = 0;
        d.yOffset = (w - h) * 0.5 / w;
    } else {
        d.xScale = d.yScale = 1 / h;
        d.xOffset = (h - w) * 0.5 / h;
        d.yOffset = 0;
    }
    for (int p = 0; p < fit.pols.Count(); ++p) {
        const Pol* pol = fit.pols[p];
        const int n = pol ? pol->chain.m_count : 0;
        for (int k = 0; k < n; ++k) {
            // The modulo joins the last corner back to the first.
            const int a = pol->chain.m_array[k], b = pol->chain.m_array[(k + 1) % n];
            // An index of nPnts or more would still lie inside pts but name an outline or pivot
            // point, hence the test against nPnts and not against the array length.
            if (a < 0 || a >= nPnts || b < 0 || b >= nPnts) continue;
            d.DRAW_LINE_SEG(pts.m_array[a], pts.m_array[b], 3);
        }
    }
    // The outline is an open line: its last point is not joined to its first.
    for (int k = 0; k + 1 < nOut; ++k) d.DRAW_LINE_SEG(pts.m_array[nPnts + k], pts.m_array[nPnts + k + 1], 10);
    for (int k = 1; k < nPiv; ++k) d.DRAW_LINE_SEG(pts.m_array[nPnts + nOut], pts.m_array[nPnts + nOut + k], 15);
    if (!label) return;
    // The text position is given in the unit square itself, so the scale and offset of the drawing
    // must be undone first.
    d.xScale = d.yScale = 1;
    d.xOffset = d.yOffset = 0;
    if (const char* text = Label()) {
        V3 at(0, 1, 0);
        d.DRAW_TEXT(text, at, 1);
    }
}

void Shape3D::drawShapeViewport(Viewport* vp, const CSys<double>& pl)
{
    if (!vp || !IsPresetValid()) return;
    // Outline, pivots and intervals are stored as fractions of the shape, so the axes of pl must
    // carry its size: the coordinate 1 falls on the end of an axis.
    auto W = [&pl](const V3& p) {
        V3 w;
        pl.CalcPntCsToWorld(w, p);
        return w;
    };
    for (int k = 0; k + 1 < m_outline.m_count; ++k)
        vp->DRAW_LINE(W(m_outline.m_array[k]), W(m_outline.m_array[k + 1]), BRUSH_RED);
    if (m_pivots.m_count > 0) {
        const V3 first = W(m_pivots.m_array[0]);
        vp->DRAW_CROSS_SCR(first, 6, BRUSH_WHITE);
        for (int k = 1; k < m_pivots.m_count; ++k) {
            const V3 p = W(m_pivots.m_array[k]);
            vp->DRAW_CROSS_SCR(p, 6, BRUSH_WHITE);
            vp->DRAW_LINE(first, p, BRUSH_RED);
        }
    }
    const V3 O = pl.origin, X = pl.I, Y = pl.J, Z = pl.K;
    const int type = m_id.type;
    if (type == LIB_WINDOW || type == LIB_DOOR) {
        vp->DRAW_LINE(O, O + X, BRUSH_WHITE);
        vp->DRAW_LINE(O, O + Y, BRUSH_WHITE);
        for (const V3& p : {O, O + X + Y, O + X, O + Y}) vp->DRAW_CROSS_SCR(p, 6, BRUSH_WHITE);
        vp->DRAW_LINE(O + X + Y, O + X, BRUSH_WHITE);
        vp->DRAW_LINE(O + X + Y, O + Y, BRUSH_WHITE);
        if (m_variant == 1) {
            // The second face lies one Z axis behind the first, matching the depth range of -1 to
            // 0 that CalculateDestIntervals uses for windows and doors.
            const V3 b = O - Z;
            vp->DRAW_LINE(b, b + X, BRUSH_WHITE);
            vp->DRAW_LINE(b, b + Y, BRUSH_WHITE);
            vp->DRAW_LINE(b + X + Y, b + X, BRUSH_WHITE);
            vp->DRAW_LINE(b + X + Y, b + Y, BRUSH_WHITE);
        }
    } else if (type == LIB_FENCE || type == LIB_COLUMN) {
        vp->DRAW_AXIS(O, O + X, BRUSH_WHITE);
        // The lines along Y are drawn when looking down on the plane or in perspective. The
        // pattern limits are fractions of X, so 0.25 marks a quarter of the fence length.
        if (vp->IsUcsTop(pl) || vp->m_viewType == Viewport::kPerspective) {
            vp->DRAW_HAXIS(O, O + Y, BRUSH_WHITE);
            vp->DRAW_HAXIS(O + X, O + X + Y, BRUSH_WHITE);
            const V3 a = O + X * m_patternStart, b = O + X * m_patternEnd;
            vp->DRAW_LINE(a, a + Y, BRUSH_RED);
            vp->DRAW_LINE(b, b + Y, BRUSH_RED);
        }
    }
    double px = vp->m_pixelSize;
    vp->CalcObjPixScale(px, O);
    // The side towards which the interval marks of X, Y and Z are moved away from their axis, by
    // ten times the pixel scale at O.
    const V3 dirs[3] = {Y, X, X + Y};
    for (int a = 0; a < 3; ++a) {
        V3 u = dirs[a];
        // An axis without length gives no direction, and its marks then stay on the axis.
        if (!u.Normalize()) u = V3(0, 0, 0);
        const V3 d = u * (-10 * px);
        for (int k = 0; k < m_intervals[a].m_count; ++k) {
            // The two other coordinates stay 0, so the interval is drawn along its own axis from
            // the origin corner.
            V3 lo(0, 0, 0), hi(0, 0, 0);
            lo[a] = m_intervals[a].m_array[k].start;
            hi[a] = m_intervals[a].m_array[k].end;
            const V3 A = W(lo) + d, B = W(hi) + d;
            vp->DRAW_PNT(A, BRUSHSIZE_2, BRUSH_GREEN);
            vp->DRAW_PNT(B, BRUSHSIZE_2, BRUSH_GREEN);
            vp->DRAW_LINE(A, B, BRUSH_GREEN);
        }
    }
}
