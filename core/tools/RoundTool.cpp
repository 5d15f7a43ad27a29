// RoundObjOpt, RoundTool, RoundZone and RoundRayHnd: round zones from clicks, their handles, angles,
// drawing and the fillet export.
#include "core/tools/RoundTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BaseSegment.h"
#include "core/curves/Curs.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/HndParam.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/BEvent.h"
#include "core/scene/GObj.h"
#include "core/scene/ValType.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace {

using V3 = Vec3<double>;
using Pick = GeomPick<double>;

// Null both for a missing tag and for a value of another cell type, so each caller picks its own
// fallback: 0.0 in Radius, the default threshold in AngleThresh.
const DblCell* DblOf(const Tag* t) { return t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr; }

// The curve pick of a pick's fields.
CurPick<double> CurPickOf(const Pick& p) { return CurPick<double>(p.ItemI(), p.EdgI(), p.EdgPntI(), p.EdgT()); }

// The angle between two directions, in radians.
double AngleOf(const V3& a, const V3& b) { return std::acos(V3::AngleCos(a, b)); }

// The surface normal at the middle of a surface-edge pick's edge; false when it names none.
bool EdgNormAtMid(V3& n, const GObj& g, const Pick& pick)
{
    // The item index is range-checked before the surface list is read, and the normal is taken at
    // the segment's own middle parameter. When no segment or surface is found, n keeps what it
    // held.
    const BaseSegment<double>* seg = g.PickSeg(pick);
    const int i = pick.ItemI();
    const Surf* s = seg && i >= 0 && i < g.m_polys.surfs.Count() ? g.m_polys.surfs[i] : nullptr;
    return s && s->CalcEdgNorm(n, IhEdgT<double>{pick.Ih(), pick.EdgI(), seg->MidT()});
}

// The surface topology the incidence queries read, rebuilt when the mesh's points changed since.
void SurfTopoDefer(Polys& m)
{
    // Both tables are compared with the mesh's point count, so a current topology costs two
    // comparisons and moved points alone cause no rebuild.
    const int n = m.pnts.Count();
    if (m.surfTopo.pntSurfI.Count() == n && m.surfTopo.pntEdgI.Count() == n) return;
    m.surfTopo.Reset();
    m.surfTopo.AllocPntSurfI();
    m.surfTopo.AllocEdges();
}

// "Type", "Adjust" and "Range" of a value type written without dirtying.
void SetValTypeRaw(Tag* tag, int type, int adjust, int range)
{
    HCell* h = tag ? dynamic_cast<HCell*>(tag->Value()) : nullptr;
    if (!h) return;
    // The loop writes to consecutive tag positions from kType on, so this array must keep
    // ValType's tag order: type, adjust, range.
    const int values[3] = {type, adjust, range};
    for (int k = 0; k < 3; ++k)
        if (Tag* item = h->TagValueAt(ValType::kType + k))
            if (int* v = item->IntM()) *v = values[k];
}

}  // namespace

// ---- RoundObjOpt ----

const s_TagDecl RoundObjOpt::kTags[] = {
    ValueTag<ec_RoundMode, 0>("Mode"),
    ValueTag<DblCell, DblArg(RoundObjOpt::kDefaultAngleThresh)>("AngleThresh"),
    ValueTag<IntCell, 0>("ShowHnd"),
    ValueTag<IntCell, 0>("ShowRadius"),
};

// ---- RoundRayHnd ----

RoundRayHnd::RoundRayHnd(RoundZone& zone, const CurPick<double>& pick, const ec_RoundMode& mode, const GObj& object,
                         Tag& value, Tag& type)
    : RayHnd(pick, object, value, type), m_mode(&mode), m_zone(&zone)
{
    const BaseSegment<double>* seg = object.PickSeg(pick);
    if (!seg) return;
    // Tangents follow the segment's parameter direction, so the one at the start points into the
    // segment and is reversed. For a line from (0,0,0) to (10,0,0) the start ray points to -X and
    // the end ray to +X. A pick at neither end leaves the ray as the base constructor made it.
    if (object.m_curs.IsSegStartPick(pick)) {
        seg->CalcTan(m_ray, seg->StartT());
        m_ray.direction = m_ray.direction * -1.0;
    } else if (object.m_curs.IsSegEndPick(pick)) {
        seg->CalcTan(m_ray, seg->EndT());
    }
    // Comes after the ray is final, because the handle's position is taken from it.
    RefreshPos(true);
}

// Runs in a fixed order: the base class first moves the handle and updates its value, then the
// distance left to the corner is turned into a radius for the zone's radius handle. Each missing
// piece ends the method with the ray move done and the radius unchanged.
void RoundRayHnd::MoveHnd(const BEvent& event)
{
    // 1.
    RayHnd::MoveHnd(event);
    // 2. Blend, and a mode read outside the enumeration, keep the radius.
    const int mode = m_mode ? m_mode->Int() : -1;
    if (mode != 0 && mode != 1) return;
    // 3.
    const RayHnd* r0 = m_zone ? dynamic_cast<const RayHnd*>(m_zone->m_rayHnd0.Obj()) : nullptr;
    const RayHnd* r1 = m_zone ? dynamic_cast<const RayHnd*>(m_zone->m_rayHnd1.Obj()) : nullptr;
    Hnd* radius = m_zone ? m_zone->m_radiusHnd.Obj() : nullptr;
    if (!r0 || !r1 || !radius) return;
    // Both directions point towards the corner, so theta is the angle enclosed there. The
    // comparison below is written negated so that a NaN angle, as from a degenerate direction,
    // also leaves the radius alone.
    const double theta = AngleOf(r0->m_ray.direction, r1->m_ray.direction);
    // Near-opposite rays would need an unbounded fillet.
    if (!(theta <= kMaxRayAngle)) return;
    double value = 0.0;
    m_val.Value(value);
    // What remains between the handle and the corner, the radius handle's position standing for
    // the corner. With the corner 5 from the ray's origin, a value of 2 and rays at a right angle,
    // a is 3: a fillet gets 3·tan(45°) = 3, a chamfer 2·3·sin(45°), about 4.24.
    double a = (m_ray.origin - radius->m_pos).Length() - value;
    // A handle dragged past the corner gives radius 0, not a negative one; the negated test
    // catches NaN too.
    if (!(a > 0.0)) a = 0.0;
    // 4.
    const double f = mode == 0 ? std::tan(theta / 2.0) : 2.0 * std::sin(theta / 2.0);
    radius->SetValue(a * f);
}

// ---- RoundZone ----

const s_TagDecl RoundZone::kTags[] = {
    ValueTag<DblCell, DblArg(0.0)>("Radius"),
    ValueTag<DblCell, DblArg(0.0)>("Ray0Dist"),
    ValueTag<DblCell, DblArg(0.0)>("Ray1Dist"),
};

// A constructor has no result to report, so a step that fails returns early and leaves a zone with
// fewer handles. IsRoundValid tells such a zone by its missing handle links.
RoundZone::RoundZone(EditTool& tool, const ec_RoundMode& mode, e_FilletHndMode kind, const GeomPick<double>& first,
                     const GeomPick<double>& second, Tag& radiusType, Tag& rayType)
{
    // 1.
    m_tool = &tool;
    m_kind = kind;
    // Cloned because the callers pass picks that end with their call: the corner picks and the
    // incidence list in AddPick, the saved pending pick in AddOpenEnd.
    m_first.SetObj(first.Clone());
    m_second.SetObj(second.Clone());
    // 2.
    Tag* radiusTag = TagValueAt(kRadius);
    if (!radiusTag) return;
    Hnd* radius = new (std::nothrow) Hnd(*radiusTag, radiusType);
    if (!radius || !AddHnd(radius)) return;
    // Linked only after AddHnd has accepted the handle, since the link does not own it and the
    // zone's handle list does.
    m_radiusHnd = static_cast<const Hnd*>(radius);
    const GObj* g = GObjC();
    if (!g) return;
    // 3.
    if (kind == FILLET_HND_CORNER) {
        // The second pick starts at the corner, so its end point is the corner itself. The index
        // is checked against the control point count before use; otherwise the handle stays where
        // it was made.
        const BaseSegment<double>* s = g->PickSeg(second);
        const int k = second.EdgPntI();
        if (s && k >= 0 && k < s->Count()) s->CalcCP(radius->m_pos, k);
        radius->m_downPos = radius->m_pos;
    } else if (kind == FILLET_HND_EDGE) {
        if (const BaseSegment<double>* s = g->PickSeg(first)) s->CalcPnt(radius->m_pos, s->MidT());
        radius->m_downPos = radius->m_pos;
    }
    if (kind != FILLET_HND_ENDS) return;
    // 4.
    Tag* rayTag = TagValueAt(kRay0Dist);
    if (!rayTag || !first.IsCurPick() || !second.IsCurPick()) return;
    // Both ray handles are bound to the same distance tag, so dragging either one changes the
    // single distance used on both sides of the corner.
    RoundRayHnd* r0 = new (std::nothrow) RoundRayHnd(*this, CurPickOf(first), mode, *g, *rayTag, rayType);
    if (r0 && AddHnd(r0)) m_rayHnd0 = static_cast<const Hnd*>(r0);
    RoundRayHnd* r1 = new (std::nothrow) RoundRayHnd(*this, CurPickOf(second), mode, *g, *rayTag, rayType);
    if (r1 && AddHnd(r1)) m_rayHnd1 = static_cast<const Hnd*>(r1);
    // Replaces the tag's default of 0.0, so the ray handles do not start on the curve ends
    // themselves.
    for (Hnd* h : {m_rayHnd0.Obj(), m_rayHnd1.Obj()})
        if (h) h->SetValue(1.0);
    // Until the fillet code sets it: the corner where the tangent lines come nearest.
    const RoundRayHnd* a = static_cast<const RoundRayHnd*>(m_rayHnd0.Obj());
    const RoundRayHnd* b = static_cast<const RoundRayHnd*>(m_rayHnd1.Obj());
    if (!a || !b) return;
    // s and t are the distances along each line to its nearest point. Lines in space need not
    // meet, hence the middle of the two points. From (0,0,0) along +X and (4,3,0) along -Y, s is 4
    // and t is 3, and both points are (4,0,0). MoveHnd measures its remaining distance from this
    // position.
    double s = 0.0, t = 0.0;
    if (MinDistLineLine(s, t, a->m_ray.origin, a->m_ray.direction, b->m_ray.origin, b->m_ray.direction))
        radius->m_pos = ((a->m_ray.origin + a->m_ray.direction * s) + (b->m_ray.origin + b->m_ray.direction * t)) * 0.5;
    else radius->m_pos = (a->m_ray.origin + b->m_ray.origin) * 0.5;
    radius->m_downPos = radius->m_pos;
}

double RoundZone::Radius() const
{
    const DblCell* c = DblOf(TagValueAt(kRadius));
    return c ? c->Value() : 0.0;
}

// Measures how sharply the joint turns: 0 for a smooth continuation, about 1.571 for a right
// angle. AppendByAngle uses it to refuse a new zone and ReduceAngleThresh to remove an existing
// one, so both apply the same measure.
double RoundZone::CalcThreshAngle() const
{
    const GObj* g = GObjC();
    const Pick* a = m_first.Obj();
    const Pick* b = m_second.Obj();
    if (m_kind == FILLET_HND_CORNER) {
        const BaseSegment<double>* sa = g && a ? g->PickSeg(*a) : nullptr;
        const BaseSegment<double>* sb = g && b ? g->PickSeg(*b) : nullptr;
        // An unresolved pick counts as a smooth joint, which a positive threshold refuses.
        if (!sa || !sb) return 0.0;
        V3 ta, tb;
        // Relies on the order of the picks: the first segment ends at the corner and the second
        // starts there. Swapped picks would compare tangents at the far ends.
        sa->CalcTan(ta, sa->EndT());
        sb->CalcTan(tb, sb->StartT());
        return AngleOf(ta, tb);
    }
    if (m_kind == FILLET_HND_EDGE) {
        V3 na, nb;
        if (!g || !a || !b || !EdgNormAtMid(na, *g, *a) || !EdgNormAtMid(nb, *g, *b)) return 0.0;
        return AngleOf(na, nb);
    }
    // No finite threshold exceeds this, so a pair of open ends is kept whatever angle the options
    // ask for.
    return DBL_MAX;
}

// Answers true even when nothing was appended, unlike SegZone::ExportPicks, which reports a
// missing pick as false.
bool RoundZone::ExportPicks(Container<GeomPick<double>>& out) const
{
    for (const Pick* p : {m_first.Obj(), m_second.Obj()}) {
        Pick* copy = p ? p->Clone() : nullptr;
        if (copy) out.Move(copy, 4);
    }
    return true;
}

int RoundZone::PickedI(const GeomPick<double>& pick) const
{
    const GObj* g = GObjC();
    if (!g) return -1;
    if (pick.IsCurSegI()) {
        // The pick's end point: the nearer segment end for a parameter, else its own point.
        const int end = pick.IsEdgT() ? g->m_curs.CalcNearestEndSegPntI(CurPickOf(pick)) : pick.EdgPntI();
        // Without this return, an end that could not be found would match a stored pick whose own
        // point index is -1.
        if (end == -1) return -1;
        for (const Pick* p : {m_first.Obj(), m_second.Obj()})
            if (p && p->IsCurPick() && p->IsEqualItemEdg(pick) && p->EdgPntI() == end) return 0;
        return -1;
    }
    if (pick.IsSurfPick()) {
        const Pick* a = m_first.Obj();
        return a && g->IsEqualPickEdg(*a, pick) ? 0 : -1;
    }
    return -1;
}

void RoundZone::Draw(Viewport& vp, const fc_DrawZoneFlag&, int) const
{
    const GObj* g = GObjC();
    if (!g) return;
    const e_Brush brush = IsEnabled() ? BRUSH_GREEN : BRUSH_DARK_GREEN;
    // Both picks of such a zone lie on the one shared edge, so drawing the first is enough.
    if (m_kind == FILLET_HND_EDGE) {
        const Pick* a = m_first.Obj();
        if (const BaseSegment<double>* s = a ? g->PickSeg(*a) : nullptr) vp.DRAW_NSEG(*s, brush);
        return;
    }
    for (const Pick* p : {m_first.Obj(), m_second.Obj()})
        if (p && p->IsCurPick()) vp.DRAW_NSEGEND(g->m_curs, CurPickOf(*p), brush);
}

// ---- RoundTool ----

const s_TagDecl RoundTool::kTags[] = {
    ValueTag<RoundObjOpt>("Data"),
    ValueTag<ValType>("RoundValType"),
    ValueTag<ValType>("RayValType"),
};

RoundTool::RoundTool()
{
    Reset();
    // Set after Reset, so these values stand whatever Reset did to the tags.
    SetValTypeRaw(TagValueAt(kRoundValType), ValType::kDistance, 0, ValType::kNotNegative);
    SetValTypeRaw(TagValueAt(kRayValType), ValType::kDistance, 1, ValType::kNotNegative);
}

// Delegates for the common setup, so Reset has already run when the engine is linked.
RoundTool::RoundTool(Snap& snap) : RoundTool() { m_snap = static_cast<const Snap*>(&snap); }

void RoundTool::DefaultTags()
{
    // Must come first: it restores the value types' own defaults, which would otherwise overwrite
    // the ranges set below.
    DeclaredHCell<RoundTool, EditTool>::DefaultTags();
    for (int position : {kRoundValType, kRayValType}) {
        Tag* t = TagValueAt(position);
        HCell* type = t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
        Tag* range = type ? type->TagValueAt(ValType::kRange) : nullptr;
        if (int* v = range ? range->IntDirt() : nullptr) *v = ValType::kNotNegative;
    }
}

RoundObjOpt* RoundTool::DataP() const
{
    const Tag* t = TagValueAt(kData);
    return t ? dynamic_cast<RoundObjOpt*>(t->Value()) : nullptr;
}

// Returns a reference because RoundRayHnd keeps the address and reads the mode again on every
// drag, so a changed mode also reaches existing handles. The fallback is static for the same
// reason: it has to outlive the call.
const ec_RoundMode& RoundTool::Mode() const
{
    static const ec_RoundMode kFillet(0);
    const RoundObjOpt* d = DataP();
    const Tag* t = d ? d->TagValueAt(RoundObjOpt::kMode) : nullptr;
    const ec_RoundMode* m = t ? dynamic_cast<const ec_RoundMode*>(t->Value()) : nullptr;
    return m ? *m : kFillet;
}

double RoundTool::AngleThresh() const
{
    const RoundObjOpt* d = DataP();
    const DblCell* c = d ? DblOf(d->TagValueAt(RoundObjOpt::kAngleThresh)) : nullptr;
    return c ? c->Value() : RoundObjOpt::kDefaultAngleThresh;
}

RoundZone* RoundTool::MakeZone(e_FilletHndMode kind, const GeomPick<double>& first, const GeomPick<double>& second)
{
    Tag* radiusType = TagValueAt(kRoundValType);
    Tag* rayType = TagValueAt(kRayValType);
    if (!radiusType || !rayType) return nullptr;
    return new (std::nothrow) RoundZone(*this, Mode(), kind, first, second, *radiusType, *rayType);
}

// Takes over the zone, null included, so callers can pass MakeZone's result unchecked.
int RoundTool::AppendByAngle(RoundZone* zone)
{
    if (!zone) return -1;
    // Negated so that a NaN angle is refused as well. With the default of 0.0349, about 2 degrees,
    // a joint turning by 1 degree (0.0175) is refused and one turning by 5 degrees (0.0873) is
    // kept.
    if (!(zone->CalcThreshAngle() >= AngleThresh())) {
        delete zone;
        // Its handle leaves no empty entry behind: a refused click changes nothing.
        ShrinkContEmpty(m_hnds);
        return -1;
    }
    // Read before appending, because the old count is the new zone's index.
    const int number = m_zones.Count();
    return AppendZone(zone) ? number : -1;
}

int RoundTool::AddOpenEnd(const CurPick<double>& end)
{
    // The pending end is searched for among the zones to get its slot; when it is not found there,
    // the click starts a new pending end.
    SegZone* pending = m_pendingEnd.Obj();
    int at = -1;
    for (int i = 0; pending && i < m_zones.Count() && at < 0; ++i)
        if (m_zones[i] == pending) at = i;
    if (at >= 0 && pending->Pick()) {
        // The pending end's pick outlives its zone in this copy.
        SObject<Pick> other(pending->Pick()->Clone());
        // The slot is emptied before the zone is deleted, so the list never holds a pointer to a
        // destroyed zone; the two shrink calls then close the gaps in the zone and handle lists.
        m_zones.ArrayM()[at] = nullptr;
        delete pending;
        ShrinkContNull(m_zones.ArrayM(), m_zones.m_count);
        ShrinkContEmpty(m_hnds);
        m_zonesBoxValid = false;
        m_pendingEnd = static_cast<const SegZone*>(nullptr);
        if (!other.Obj()) return -1;
        RoundZone* zone = MakeZone(FILLET_HND_ENDS, end, *other.Obj());
        // Counted after the pending zone has left the list: with three zones, one of them pending,
        // the count is now 2 and the new pair becomes number 2.
        const int number = m_zones.Count();
        return zone && AppendZone(zone) ? number : -1;
    }
    SegZone* zone = new (std::nothrow) SegZone(*this, end);
    const int number = m_zones.Count();
    if (!zone || !AppendZone(zone)) return -1;
    m_pendingEnd = static_cast<const SegZone*>(zone);
    return number;
}

int RoundTool::AddPick(const GeomPick<double>& pick, int)
{
    GObj* g = GObjM();
    if (!g) return -1;
    // 1.
    if (pick.IsCurSegI()) {
        // a.
        CurPick<double> c = CurPickOf(pick);
        const bool withT = pick.IsEdgT();
        // A click along the segment stands for the nearer end, so the tests below see an end point
        // and not a parameter.
        if (withT) c.m_edgPnt = g->m_curs.CalcNearestEndSegPntI(c);
        // b.
        if (withT && g->m_curs.IsOpenCurPick(c)) return AddOpenEnd(c);
        // c.
        if (!g->m_curs.IsCornPick(c)) return -1;
        // A segment's first point without a parameter is the corner at the segment's start.
        if (c.EdgT() == Pick::kNoT && c.EdgPntI() == 0)
            if (const BaseSegment<double>* s = g->PickSeg(c)) c.m_t = s->StartT();
        CurPick<double> before, after;
        // Yields the segment arriving at the corner and the one leaving it, in the order that
        // CalcThreshAngle and the RoundZone constructor expect.
        g->m_curs.CalcCornPicks(before, after, c);
        return AppendByAngle(MakeZone(FILLET_HND_CORNER, before, after));
    }
    // 2.
    if (pick.IsSurfEdgI()) {
        Polys& m = g->m_polys;
        // The open-edge test and the incidence search below read this topology, so it has to be
        // current first.
        SurfTopoDefer(m);
        if (m.IsSurfEdgOpen(pick, false)) return -1;
        Container<Pick> incident;
        m.CalculateEdgIncidPicks(incident, pick, true);
        // The turning angle is defined between two normals, so an edge met by three or more
        // surfaces is refused too.
        if (incident.Count() != 2 || !incident[0] || !incident[1]) return -1;
        return AppendByAngle(MakeZone(FILLET_HND_EDGE, *incident[0], *incident[1]));
    }
    // 3.
    return -1;
}

void RoundTool::ReduceAngleThresh()
{
    const double thresh = AngleThresh();
    // Runs backwards because DeleteFast moves the last zone into the gap. With four zones,
    // deleting number 1 puts number 3 there, which has already been tested; a forward loop would
    // skip it.
    for (int i = m_zones.Count() - 1; i >= 0; --i) {
        const Zone* z = m_zones[i];
        if (!z || z->Type() != ZONE_ROUND) continue;
        if (static_cast<const RoundZone*>(z)->CalcThreshAngle() < thresh) {
            m_zones.DeleteFast(i);
            m_zonesBoxValid = false;
        }
    }
}

bool RoundTool::IsRoundValid() const
{
    for (int i = 0; i < m_zones.Count(); ++i) {
        const Zone* z = m_zones[i];
        // Returning here on null also keeps an empty slot from matching an empty pending link in
        // the comparison below.
        if (!z) return false;
        if (z->Type() == ZONE_SEG) {
            if (z != m_pendingEnd.Obj()) return false;
            continue;
        }
        if (z->Type() != ZONE_ROUND) return false;
        const RoundZone& r = *static_cast<const RoundZone*>(z);
        if (r.m_kind < FILLET_HND_ENDS || r.m_kind > FILLET_HND_EDGE || !r.First() || !r.Second()) return false;
        if (!r.m_radiusHnd.Obj()) return false;
        const bool rays = r.m_kind == FILLET_HND_ENDS;
        for (const Hnd* h : {r.m_rayHnd0.Obj(), r.m_rayHnd1.Obj()}) {
            const RoundRayHnd* ray = dynamic_cast<const RoundRayHnd*>(h);
            // Kind 0 needs a ray handle in both links, the other kinds in neither. The back
            // pointer must name this zone, because MoveHnd reaches the other ray and the radius
            // handle through it.
            if (rays != (ray != nullptr) || (ray && ray->m_zone != &r)) return false;
        }
    }
    return true;
}

bool RoundTool::ExportFillet(Container<HndParam>& out, double)
{
    bool any = false;
    for (int i = 0; i < m_zones.Count(); ++i) {
        const Zone* z = m_zones[i];
        if (!z || z->Type() != ZONE_ROUND) continue;
        const RoundZone& r = *static_cast<const RoundZone*>(z);
        if (r.m_kind != FILLET_HND_EDGE || !r.First()) continue;
        // Stays 0.0 if the zone has no radius handle; the edge is then still exported.
        double radius = 0.0;
        if (const Hnd* h = r.m_radiusHnd.Obj()) h->m_val.Value(radius);
        HndParam* p = new (std::nothrow) HndParam(r.First()->Clone(), radius);
        if (p && out.Move(p, 4)) any = true;
    }
    return any;
}
