// Shape1D and Shape2D: curve shapes from the scene, their ".s1d"/".s2d" files and thumbnails.
#include "core/library/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/BFile.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/viewport/Viewport.h"
#include "core/library/BThumbDraw.h"
#include "core/scene/GObj.h"

namespace {

constexpr int kItem = 2;
// Segments are cubic: fewer control points give no cubic and no thumbnail piece.
constexpr int kMinSegPnts = 4;

void ShowError(const char* text)
{
    if (SysIO* io = sys.ObjDefer()) io->MessageError(text, "");
}

// Copies one curve of src with the points it uses. The source's remap table is cleared first:
// an earlier copy (into another shape) leaves it naming points of that shape's pool.
void CopyCurve(Curs& dst, Curs& src, Cur& c)
{
    src.pnts.IniRemap();
    dst.AddCurEx(c, true, 1);
}

// A segment as the files hold it: the number of control points, then each point and weight. The
// files keep cubic segments of at least 4 control points (a reader rebuilds their knots), so a
// segment of a lower degree and one span (a line, an arc) is written as its cubic, which is the
// same curve. False for a segment with no such form (the reader would refuse it).
bool WriteSegment(BFile& f, const BaseSegment<double>& seg)
{
    const BaseSegment<double>* out = &seg;
    std::unique_ptr<NurbsSegment<double>> cubic;
    if (seg.Degree() < 3 && seg.Count() == seg.Degree() + 1) {
        std::unique_ptr<NurbsSegment<double>> n(NurbsSegment<double>::CloneNSeg(seg));
        if (n) cubic.reset(n->DegreeElevateClone(3, true));
        if (cubic) out = cubic.get();
    }
    if (out->Degree() != 3 || out->Count() < kMinSegPnts) return false;
    f.WriteInt(out->Count());
    for (int k = 0; k < out->Count(); ++k) {
        Vec3<double> p;
        Vec4<double> pw;
        out->CalcCP(p, k);
        out->CalcPw(pw, k);
        const double line[4] = {p.x, p.y, p.z, pw.w};
        f.WriteNumbers(line, 4, true);  // a weight rounded to six decimals may read as 0
    }
    return true;
}

// The curve index modulo the count (n > 0); no index means curve 0.
int PickIndex(const int* index, int n)
{
    const int i = index ? *index : 0;
    return ((i % n) + n) % n;
}

// The bottom rectangle of a world box as the viewport's system sees it: four lines, brush 1.
void DrawBoxBottom(Viewport& vp, const BBox<double, false>& box)
{
    if (!box.IsValid()) return;
    StaticArray<Vec3<double>, 8> corners;
    for (int k = 0; k < 8; ++k)
        corners[k] = Vec3<double>((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                                  (k & 4) ? box.max.z : box.min.z);
    BBox<double, false> local;
    vp.m_view.CalcBoxWorldToCs(local, corners);
    VectorArray<Vec3<double>, double> outline;
    vp.m_view.OutlineBOXbottom(outline, local);
    for (int k = 0; k + 1 < outline.m_count; ++k) vp.DRAW_LINE(outline.m_array[k], outline.m_array[k + 1], BRUSH_GREEN);
}

}  // namespace

CurveShape::CurveShape(Elements& elements, e_LibType type) : Shape(&elements, type), m_size(1, 1, 0)
{
    if (SysIO* io = sys.ObjDefer()) io->MetersToPlatf(m_size);
    m_size.z = 0;
}

bool CurveShape::LoadFile(const char* root, const char* folder, const char* name)
{
    Path<char> path;
    if (!BeginLoad(path, root, folder, name)) return false;
    BFile f;
    if (!f.Load(path.Text())) return false;
    if (ReadFile(f)) return true;
    LogPrintf<true>(nullptr, "Curve shape not loaded: \"%s\" is not a readable shape file.", path.Text());
    return false;
}

bool CurveShape::ReadCurve(BFile& f, int version, int colour)
{
    Cur* cur = new (std::nothrow) Cur(m_curs.pnts, colour, -1);
    if (!cur) return false;
    int segs;
    bool ok = (version == 1 ? f.ReadLabel("segcount") : true) && f.ReadCount(segs, 2 * kItem);
    DynamicArray<int> idx;
    DynamicArray<double> w;
    for (int s = 0; ok && s < segs; ++s) {
        int n = 0;
        ok = (version == 1 ? f.ReadLabel("segpntcount") : true) && f.ReadCount(n, 4 * kItem) && n >= kMinSegPnts;
        idx.m_count = w.m_count = 0;
        for (int k = 0; ok && k < n; ++k) {
            Vec3<double> p;
            double wt = 0;
            ok = version == 1 ? f.ReadDouble(wt) && f.ReadVEC3D(p) : f.ReadVEC3D(p) && f.ReadDouble(wt);
            // A weight of 0 or less has no point (its control point would be 0 / 0), and the
            // weighted point must stay finite.
            ok = ok && wt > 0 && std::isfinite(p.x * wt) && std::isfinite(p.y * wt) && std::isfinite(p.z * wt);
            if (!ok) break;
            const int i = m_curs.pnts.AddPoint(p, n);
            ok = i >= 0 && i == m_curs.pnts.Count() - 1;
            idx.Add(i, n);
            w.Add(wt, n);
            ok = ok && idx.m_count == k + 1 && w.m_count == k + 1;
        }
        ok = ok && cur->AddCurSeg(idx, w, 3, false, segs) >= 0 && cur->segs.Count() == s + 1;
    }
    // Segments share their joints as they are appended; a 2D outline whose last point lies on
    // its first is closed, as it was when written (the files keep no closure of their own).
    const int nSegs = cur->segs.Count();
    if (ok && Is2D() && nSegs > 1) {
        BaseSegment<double>& first = *cur->segs[0];
        BaseSegment<double>& last = *cur->segs[nSegs - 1];
        const Vec3<double>& a = m_curs.pnts.pos.m_array[first[0]];
        const Vec3<double>& b = m_curs.pnts.pos.m_array[last[last.Count() - 1]];
        if (a == b) BaseSegment<double>::Lock(last, first);
    }
    if (ok) {
        cur->RefreshBox();
        ok = m_curs.curs.Move(cur, 1);
        cur = nullptr;  // deleted by a failed append
    }
    delete cur;
    return ok;
}

bool CurveShape::ReadFile(BFile& f)
{
    int version;
    if (!f.ReadLabel(Is2D() ? "shape library 2D version" : "shape library 1D version") || !f.ReadInt(version))
        return false;
    if (version == 1) {
        Vec3<double> size = m_size;
        double wh[2];
        int colour;
        if (!f.ReadLabel("origin dim") || !f.ReadDouble(wh[0]) || !f.ReadDouble(wh[1])) return false;
        Vec3<double> m(wh[0], wh[1], 0);
        if (SysIO* io = sys.ObjDefer()) io->MetersToPlatf(m);
        size.x = m.x;
        size.y = m.y;
        if (!f.ReadLabel("sketch color") || !f.ReadInt(colour)) return false;
        m_size = size;
        if (!ReadCurve(f, 1, colour)) return false;
    } else if (version == 2) {
        int mode, count = 1;
        Vec3<double> size;
        if (!f.ReadInt(mode) || !f.ReadVEC3Duni(size)) return false;
        if (Is2D() && !f.ReadCount(count, 2 * kItem)) return false;
        m_curs.RemCurs();
        m_curs.pnts.pos.ReAlloc(0);
        m_curs.pnts.elemI.ReAlloc(0);
        m_mode = mode;
        m_size = size;
        for (int c = 0; c < count; ++c) {
            int colour;
            if (!f.ReadInt(colour) || !ReadCurve(f, 2, colour)) return false;
        }
        if (Is2D()) m_curs.RefreshBoxFit();
    } else {
        return false;
    }
    m_loaded = true;
    m_state = 1;
    return true;
}

bool CurveShape::SaveFile(const char* path)
{
    if (!Is2D() && m_curs.curs.Count() != 1) {
        LogPrintf<true>(nullptr, "1D shape not saved: it holds %d curves, not one.", m_curs.curs.Count());
        return false;
    }
    for (int c = 0; c < m_curs.curs.Count(); ++c)
        if (!m_curs.curs[c]) return false;
    BFile f;
    if (!f.Create(path)) return false;
    f.WriteRaw(Is2D() ? "shape library 2D version 2\n" : "shape library 1D version 2\n");
    f.WriteInt(m_mode);
    f.WriteVEC3Duni(m_size);
    if (Is2D()) f.WriteInt(m_curs.curs.Count());
    for (int c = 0; c < m_curs.curs.Count(); ++c) {
        const Cur& cur = *m_curs.curs[c];
        f.WriteInt(cur.colour);
        f.WriteInt(cur.segs.Count());
        for (int s = 0; s < cur.segs.Count(); ++s)
            if (!WriteSegment(f, *cur.segs[s])) {
                LogPrintf<true>(nullptr, "Curve shape not saved: segment %d of curve %d is no cubic.", s, c);
                return false;  // the save is abandoned, the old file stays
            }
    }
    return f.Commit();
}

void CurveShape::drawShapeThumb(BThumbDraw& d, bool)
{
    d.xScale = d.yScale = 1;
    d.xOffset = d.yOffset = 0;
    Vec3<double> at(0, 1, 0);
    d.DRAW_TEXT(ModeLetter(), at, 10);
    const double w = m_size.x, h = m_size.y;
    if (w > h) {
        d.xScale = 1;
        d.yScale = h / w;
        d.xOffset = 0;
        d.yOffset = (1 - d.yScale) / 2;
    } else if (h > 0) {
        d.xScale = w / h;
        d.xOffset = (1 - d.xScale) / 2;
        d.yScale = 1;
        d.yOffset = 0;
    } else {
        return;  // no size: nothing to scale the curves by
    }
    const int n = m_curs.curs.Count();
    if (Is2D()) {
        for (int c = 0; c < n; ++c)
            if (m_curs.curs[c]) d.DRAW_CURVE(*m_curs.curs[c]);
    } else if (n > 0 && m_curs.curs[n - 1]) {
        d.DRAW_CURVE(*m_curs.curs[n - 1]);
    }
}

void CurveShape::DrawGx(BBox<double, false>& box, Elements& preview)
{
    if (m_curs.curs.Count() == 0) return;
    const double w = m_size.x, h = m_size.y, m = std::max(w, h);
    // A shape of no size (or a broken one) has no proportions to keep.
    if (!(m > 0) || !std::isfinite(m)) return;
    preview.Reset(true);
    if (m_elements) preview.mats = m_elements->mats;
    Curs copy(m_curs);
    copy.RefreshPwBox();
    CSys<double> cs;
    cs.I = Vec3<double>(w != 0 ? w : 1, 0, 0) / m;
    cs.J = Vec3<double>(0, h != 0 ? h : 1, 0) / m;
    cs.K = Vec3<double>(0, 0, 1) / m;
    cs.origin = Vec3<double>(0, 0, 0);
    copy.TransfPointsCsToWorld(cs);
    copy.RefreshBoxFit();
    preview.WriteCurs(copy.curs, copy.pnts, "Nurbs Curve", nullptr);
    copy.CalcBox(box);
    box.set = true;
}

void CurveShape::DrawHelpersGx(Viewport& vp)
{
    if (Is2D() && *ModeLetter()) vp.DRAW_TEXT(Vec3<double>(0, 0, 0), ModeLetter(), BRUSH_DARK_GREEN);
    vp.DRAW_TEXT(FileNamePos(vp), m_id.name.Text(), BRUSH_DARK_GREEN);
}

void Shape1D::drawShapeViewport(Viewport* vp, int mode, GObj* source, int* index)
{
    const int n = source ? source->m_curs.curs.Count() : 0;
    if (!vp || n == 0) return;
    const Cur* c = source->m_curs.curs[PickIndex(index, n)];
    if (!c || c->segs.Count() == 0) return;
    if (mode == 1) {
        DrawBoxBottom(*vp, c->box);
    } else if (mode == 0) {
        const BaseSegment<double>& first = *c->segs[0];
        const BaseSegment<double>& last = *c->segs[c->segs.Count() - 1];
        Vec3<double> a, b;
        first.CalcCP(a, 0);
        last.CalcCP(b, last.Count() - 1);
        vp->DRAW_LINE(a, b, BRUSH_GREEN);
    }
}

void Shape2D::drawShapeViewport(Viewport* vp, int mode, GObj* source, int* index)
{
    const int n = source ? source->m_curs.curs.Count() : 0;
    if (!vp || n == 0) return;
    if (mode == 1) {
        BBox<double, false> box;
        source->m_curs.CalcBox(box);
        box.set = true;
        DrawBoxBottom(*vp, box);
    } else if (mode == 0) {
        if (const Cur* c = source->m_curs.curs[PickIndex(index, n)]) DrawBoxBottom(*vp, c->box);
    }
}

bool Shape1D::IsPresetValid() const
{
    const int n = m_curs.curs.Count();
    return n > 0 && m_curs.curs[n - 1] && m_curs.curs[n - 1]->segs.Count() > 0;
}

const char* Shape1D::ModeLetter() const { return m_mode == 0 ? "a" : (m_mode == 1 ? "f" : ""); }
const char* Shape2D::ModeLetter() const { return m_mode == 0 ? "s" : (m_mode == 1 ? "m" : ""); }

bool Shape1D::CreateShape(GObj* source, int* index, int mode)
{
    const int n = source ? source->m_curs.curs.Count() : 0;
    if (n == 0) {
        ShowError("No curve in scene!");
        return false;
    }
    Cur* c = source->m_curs.curs[PickIndex(index, n)];
    if (!c) return false;
    if (c->IsClosed()) {
        ShowError("1D shape must be opened curve");
        if (index) ++*index;
        return false;
    }
    CopyCurve(m_curs, source->m_curs, *c);
    if (index) ++*index;
    m_loaded = true;
    m_mode = mode;
    return m_curs.NormalizeShape1d(m_size, mode, PAXIS_NONE);
}

bool Shape2D::CreateShape(GObj* source, int* index, int mode)
{
    const int n = source ? source->m_curs.curs.Count() : 0;
    if (n == 0) {
        ShowError("No curve in scene!");
        return false;
    }
    if (mode == 1) {
        for (int k = 0; k < n; ++k)
            if (source->m_curs.curs[k] && !source->m_curs.curs[k]->IsClosed()) {
                ShowError("2D shape must have closed curves!");
                return false;
            }
        m_curs.AddCurs(source->m_curs);
        m_loaded = true;
        m_mode = 1;
        return m_curs.NormalizeShape2d(m_size, 1, PAXIS_NONE);
    }
    if (mode != 0) return false;
    Cur* c = source->m_curs.curs[PickIndex(index, n)];
    if (!c) return false;
    if (!c->IsClosed()) {
        ShowError("2D shape must be closed curve!");
        return false;
    }
    CopyCurve(m_curs, source->m_curs, *c);
    if (index) ++*index;
    m_loaded = true;
    m_mode = 0;
    return m_curs.NormalizeShape2d(m_size, 0, PAXIS_NONE);
}
