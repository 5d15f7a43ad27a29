// SegTool, SegZone and SegValZone: edge zones, their middle handles, drawing and the offset export.
#include "core/tools/SegTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BaseSegment.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/HndParam.h"
#include "core/mesh/Pol.h"
#include "core/scene/GObj.h"
#include "core/scene/ValType.h"

#include <new>

namespace {

using V3 = Vec3<double>;

// The number is written this many pixels back from the designated end, the arrow is this long.
constexpr double kNumberBackPix = 20.0;
constexpr int kArrowPix = 10;
constexpr int kArrowWidthPix = 8;

}  // namespace

// ---- SegZone ----

SegZone::SegZone(EditTool& tool, const GeomPick<double>& pick) { SetPick(tool, pick); }

// Clones the pick, so the caller may destroy its own straight afterwards, as SegTool::AddPick
// does.
void SegZone::SetPick(EditTool& tool, const GeomPick<double>& pick)
{
    m_tool = &tool;
    m_pick.SetObj(pick.Clone());
}

// Looked up anew on each call and not stored, so no segment pointer is kept while the geometry is
// edited. Callers must handle null.
const BaseSegment<double>* SegZone::PickSeg() const
{
    const GObj* g = GObjC();
    const GeomPick<double>* p = m_pick.Obj();
    return g && p ? g->PickSeg(*p) : nullptr;
}

// Flips the end in the zone's own pick; CalcEndCp and Draw read that pick and so follow without
// further work.
void SegZone::Reverse()
{
    const GObj* g = GObjC();
    if (g && m_pick.Obj()) g->FlipEndSegPntI(*m_pick.Obj());
}

bool SegZone::ExportPicks(Container<GeomPick<double>>& out) const
{
    const GeomPick<double>* p = m_pick.Obj();
    GeomPick<double>* copy = p ? p->Clone() : nullptr;
    return copy && out.Move(copy, 4);
}

bool SegZone::ExportCP(VectorArray<Vec3<double>, double>& out) const
{
    const BaseSegment<double>* s = PickSeg();
    if (!s) return false;
    s->ExportCP(out, false);
    return true;
}

int SegZone::PickedI(const GeomPick<double>& pick) const
{
    const GObj* g = GObjC();
    const GeomPick<double>* p = m_pick.Obj();
    return g && p && g->IsEqualPickEdg(*p, pick) ? 0 : -1;
}

bool SegZone::CalcEndCp(Vec3<double>& out) const
{
    const BaseSegment<double>* s = PickSeg();
    const int k = m_pick.Obj() ? m_pick.Obj()->EdgPntI() : -1;
    // A missing pick gives k = -1 and fails the same range test as a bad index; a segment with 4
    // control points accepts 0 to 3.
    if (!s || k < 0 || k >= s->Count()) return false;
    s->CalcCP(out, k);
    return true;
}

void SegZone::Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const
{
    const GeomPick<double>* p = m_pick.Obj();
    const BaseSegment<double>* s = PickSeg();
    if (!p || !s) return;
    vp.DRAW_NSEG(*s, IsEnabled() ? BRUSH_GREEN : BRUSH_DARK_GREEN);
    const unsigned int bits = flags.UInt();
    // With neither flag set the segment alone is drawn and no tangent is computed.
    if (!(bits & (DRAW_ZONE_NUMBER | DRAW_ZONE_ARROW))) return;
    // The tangent at the designated end, pointing into the segment.
    BRay<double> ray;
    if (p->IsEdgStartPntI()) {
        s->CalcTan(ray, s->StartT());
    } else {
        s->CalcTan(ray, s->EndT());
        ray.direction = ray.direction * -1.0;
    }
    // Unit length is needed because the pixel distances below scale this direction. At a pixel
    // size of 0.05 the number sits 20·0.05 = 1.0 outside the segment's end and the arrow reaches
    // 10·0.05 = 0.5 into it, so both keep their size on screen at any zoom.
    ray.direction.Normalize();
    if (bits & DRAW_ZONE_NUMBER)
        vp.DRAW_INT(ray.origin - ray.direction * (kNumberBackPix * vp.m_pixelSize), number, BRUSH_GREEN);
    if (bits & DRAW_ZONE_ARROW) {
        // The arrow's tip is the ray's origin plus its direction: 10 px along the tangent.
        const BRay<double> arrow(ray.origin, ray.direction * (kArrowPix * vp.m_pixelSize));
        if (vp.m_viewType > 5) vp.DRAW_ARROW3D_SCR(arrow, kArrowPix, kArrowWidthPix, BRUSH_GREEN);
        else vp.DRAW_ARROW_SCR(arrow, vp.m_view.K, kArrowPix, kArrowWidthPix, BRUSH_GREEN);
    }
}

// ---- SegValZone ----

const s_TagDecl SegValZone::kTags[] = {
    ValueTag<DblCell, DblArg(0.0)>("Offset"),
};

SegValZone::SegValZone(EditTool& tool, const GeomPick<double>& pick, Tag& valueType)
{
    // Must precede the handle, whose position comes from CalcMiddle, which reads the stored pick.
    SetPick(tool, pick);
    Tag* offset = TagValueAt(kOffset);
    if (!offset) return;
    Hnd* h = new (std::nothrow) Hnd(CalcMiddle(), *offset, valueType);
    if (!h) return;
    m_hnd = static_cast<const Hnd*>(h);
    AddHnd(h);
}

double SegValZone::Offset() const
{
    const Tag* t = TagValueAt(kOffset);
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

V3 SegValZone::CalcMiddle() const
{
    // The origin is also the answer when the pick resolves to no segment or its polygon index is
    // out of range.
    V3 out(0.0, 0.0, 0.0);
    const GeomPick<double>* p = m_pick.Obj();
    const GObj* g = GObjC();
    if (!p || !g) return out;
    if (p->IsCurSegI() || p->IsSurfEdgI()) {
        // The middle of the parameter range, which on an unevenly parametrised curve need not be
        // half its length.
        if (const BaseSegment<double>* s = g->PickSeg(*p)) s->CalcPnt(out, s->MidT());
    } else if (p->IsPolEdg()) {
        const int i = p->ItemI();
        const Pol* pol = i >= 0 && i < g->m_polys.pols.Count() ? g->m_polys.pols[i] : nullptr;
        if (pol) pol->CalcEdgCent(p->EdgI(), out);
    }
    return out;
}

// ---- SegTool ----

const s_TagDecl SegTool::kTags[] = {
    ValueTag<ValType>("DistValType"),
};

SegTool::SegTool(Snap& snap)
{
    m_snap = static_cast<const Snap*>(&snap);
    const Tag* t = TagValueAt(kDistValType);
    ValType* type = t ? dynamic_cast<ValType*>(t->Value()) : nullptr;
    if (!type) return;
    // Written to consecutive tags from kType on, so the order has to match ValType's: type,
    // adjust, range. Unlike RoundTool's constructor, this one writes through IntDirt.
    const int values[] = {ValType::kDistance, 0, ValType::kUnlimited};
    for (int k = 0; k < 3; ++k) {
        Tag* item = type->TagValueAt(ValType::kType + k);
        if (int* v = item ? item->IntDirt() : nullptr) *v = values[k];
    }
}

int SegTool::AddPick(const GeomPick<double>& pick, int)
{
    if (!pick.IsEdg()) return -1;
    Tag* type = TagValueAt(kDistValType);
    // A working copy, because the alignment below changes the pick and the argument is const. The
    // zone clones it again, so it is deleted here on both paths.
    GeomPick<double>* copy = pick.Clone();
    if (!copy || !type) {
        delete copy;
        return -1;
    }
    // Done before the zone is made, so the stored pick already names the end where Draw puts the
    // number and the arrow.
    if (const GObj* g = GObjM()) g->AlignToEndSegPntI(*copy);
    SegValZone* zone = new (std::nothrow) SegValZone(*this, *copy, *type);
    delete copy;
    const int number = m_zones.Count();
    return AppendZone(zone) ? number : -1;
}

bool SegTool::ExportOffsetParam(DynamicArray<int>& ids, DynamicArray<double>& offsets, Container<HndParam>& params,
                                double tolerance)
{
    GObj* g = GObjM();
    if (!g) return false;
    // 1. and 2.
    g->m_curs.SetUniqueSegID(ids);
    offsets.ReAlloc(ids.Count());
    // A failed reallocation shows as a differing count and ends the export before anything is
    // written.
    if (offsets.Count() != ids.Count()) return false;
    // Segments without a zone keep this 0.0 as their offset.
    for (int i = 0; i < offsets.Count(); ++i) offsets[i] = 0.0;
    // 3.
    bool any = false;
    // Zones are read in order, so if two name the same curve segment the later one's offset
    // stands. Zones on edges that are neither curve segments nor surface edges are passed over.
    for (int z = 0; z < m_zones.Count(); ++z) {
        const Zone* zone = m_zones[z];
        if (!zone || zone->Type() != ZONE_SEG_VAL) continue;
        const SegValZone* sz = static_cast<const SegValZone*>(zone);
        const GeomPick<double>* p = sz->Pick();
        if (!p) continue;
        const double v = sz->Offset();
        if (p->IsCurSegI()) {
            const BaseSegment<double>* s = g->PickSeg(*p);
            // The id was assigned by the numbering step above and indexes offsets directly, hence
            // the check of both bounds.
            if (!s || s->id < 0 || s->id >= offsets.Count()) continue;
            // With a tolerance of 0.01, an offset of 0.004 becomes 0.0 while 0.01 and -0.5 stay.
            // Even a zeroed offset counts as exported.
            offsets[s->id] = (v > -tolerance && v < tolerance) ? 0.0 : v;
            any = true;
        } else if (p->IsSurfEdgI()) {
            // The value goes out without the tolerance test, so tiny offsets on surface edges
            // reach the caller unchanged.
            HndParam* hp = new (std::nothrow) HndParam(p->Clone(), v);
            if (hp && params.Move(hp, 4)) any = true;
        }
    }
    // 4.
    return any;
}
