// The surface tool and its zones: connected surface picks, surface edges with a ray handle.
#include "core/tools/SurfTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BaseSegment.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Polys.h"
#include "core/mesh/SurfTopo.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/GObj.h"
#include "core/scene/ValType.h"
#include "core/tools/CsHnd.h"

#include <new>

// Gathers picked surfaces into zones, and gives a single surface edge a zone with a ray handle.
// SurfTool::AddPick finds the surfaces connected to a new pick, offers the pick to the zones in
// order, lets the taker absorb the zones it now touches, and otherwise appends a new zone. Zones
// store picks, not surfaces: each use looks the index up again in the geometry object's mesh and
// copes with a miss. A zone's handle works on the zone's own value tag together with the
// value-type tag passed in by the creator.
const s_TagDecl SurfTool::kTags[] = {
    ValueTag<IntCell, 1>("Groupping"),
    ValueTag<IntCell, 0>("PickMode"),
    ValueTag<ValType>("HndValType"),
};

const s_TagDecl SurfZone::kTags[] = {
    ValueTag<DblCell, DblArg(0.0)>("Value"),
};

// "RayVal" has no default: it keeps the half edge length set at construction.
const s_TagDecl EdgZone::kTags[] = {
    ValueTag<DblCell>("RayVal"),
};

namespace {

int IntOf(const HCell& c, int position)
{
    const Tag* t = c.TagValueAt(position);
    return t ? t->Int() : 0;
}

// The value-type cell's "Type"; -1 without a ValType.
int TypeOf(const Tag& valueType)
{
    const ValType* t = dynamic_cast<const ValType*>(valueType.Value());
    return t ? t->Type() : -1;
}

// Connected surfaces share a point, which lies in both boxes: surfaces whose set boxes are apart
// cannot be connected, so the topology walk is skipped for them.
bool MayTouch(const Surf* a, const Surf* b)
{
    // Every unknown answers true. This is only a filter: a false skips the topology test
    // altogether, while a needless true merely costs that test.
    if (!a || !b) return true;
    const BBox<double, false>& p = a->Box();
    const BBox<double, false>& q = b->Box();
    if (!p.set || !q.set) return true;
    // The comparisons include equality, so boxes that only meet still pass: x ranges 0..1 and 1..2
    // overlap because 1 <= 1.
    return p.min.x <= q.max.x && q.min.x <= p.max.x && p.min.y <= q.max.y && q.min.y <= p.max.y && p.min.z <= q.max.z &&
           q.min.z <= p.max.z;
}

bool Contains(const DynamicArray<int>& list, int v)
{
    for (int k = 0; k < list.m_count; ++k)
        if (list.m_array[k] == v) return true;
    return false;
}

// The surfaces a with IsSurfPicksConnected(a, b): such an a shares a point with b's edges, so only
// the surfaces listed at b's edge points are tested.
void ConnectedTo(DynamicArray<int>& out, const Polys& mesh, const GeomPick<double>& pick)
{
    const int b = pick.ItemI();
    if (b < 0 || b >= mesh.surfs.Count() || !mesh.surfs[b]) return;
    const Surf& surf = *mesh.surfs[b];
    const auto& at = mesh.surfTopo.pntSurfI;
    // Holds rejected surfaces as well as accepted ones. A neighbour along a whole edge is listed
    // at many of its points and would otherwise be tested, and perhaps appended, once per point.
    DynamicArray<int> tried;
    for (int ih = 0; ih < surf.IhCount(); ++ih)
        for (int e = 0; e < surf.EdgCount(ih); ++e) {
            const BaseSegment<double>* seg = surf[ih][e];
            for (int k = 0; seg && k < seg->Count(); ++k) {
                const int p = (*seg)[k];
                if (p < 0 || p >= at.Count() || !at[p]) continue;
                const DynamicArray<SurfPntI>& list = *at[p];
                for (int j = 0; j < list.m_count; ++j) {
                    const int a = list.m_array[j].surf;
                    if (a == b || Contains(tried, a)) continue;
                    tried.Add(a, 8);
                    // Sharing a listed point only makes a candidate; this call decides. The
                    // candidate goes first and the pick second, the same order in which
                    // SurfZone::AddPick tests a held pick against a new one.
                    if (mesh.IsSurfPicksConnected(SurfPick<double>(a), pick)) out.Add(a, 8);
                }
            }
        }
}

}  // namespace

// ---- SurfTool ----

SurfTool::SurfTool(Snap& snap, int valType)
{
    m_snap = static_cast<const Snap*>(&snap);
    Reset();
    // With -1 the value type stays as Reset left it. SurfZone's constructor reads that type later
    // to decide whether a zone gets a handle.
    if (valType == -1) return;
    if (Tag* t = TagValueAt(kHndValType)) {
        if (HCell* type = dynamic_cast<HCell*>(t->Value())) {
            if (int* p = type->TagValueAt(ValType::kType)->IntDirt()) *p = valType;
            if (int* p = type->TagValueAt(ValType::kAdjust)->IntDirt()) *p = 0;
            if (int* p = type->TagValueAt(ValType::kRange)->IntDirt()) *p = 0;
        }
    }
}

SurfTool::SurfTool() { Reset(); }

bool SurfTool::IsGroupping() const { return IntOf(*this, kGroupping) != 0; }
bool SurfTool::IsPickMode() const { return IntOf(*this, kPickMode) != 0; }

int SurfTool::AddPick(const GeomPick<double>& pick, int)
{
    if (!pick.IsSurfPick()) return -1;
    // Read before Reset and kept, so the test below follows the mode the call started with.
    const bool pickMode = IsPickMode();
    if (pickMode) Reset();
    if (IsGroupping() && !pickMode) {
        // The surfaces the pick's surface is connected to, found once for all zones.
        DynamicArray<int> connected;
        // Without a geometry object the list stays empty, no zone is asked, and the pick goes on
        // to a zone of its own.
        if (const GObj* o = GObjM()) ConnectedTo(connected, o->m_polys, pick);
        // No zone stays empty in the list, so a surface connected to nothing joins none.
        int taker = -1;
        // The lowest-numbered zone that accepts wins, and by the time the loop stops it already
        // holds the pick. The merge below relies on that, since the new pick is what can bridge
        // two zones.
        for (int i = 0; i < m_zones.Count() && taker < 0 && connected.m_count > 0; ++i) {
            Zone* z = m_zones[i];
            if (z && z->Type() == ZONE_SURF && static_cast<SurfZone*>(z)->AddPickConnected(pick, connected) >= 0)
                taker = i;
        }
        if (taker >= 0) {
            // The taker absorbs every zone it now touches; its number after the deletions.
            SurfZone& absorber = *static_cast<SurfZone*>(m_zones[taker]);
            // Deletion waits until the loop is over, so j and taker stay valid indices. Only
            // emptied zones in front of the taker shift it: with taker 3 and zones 1 and 5
            // emptied, before is 1 and the answer is 2.
            DynamicArray<int> emptied;
            int before = 0;
            for (int j = 0; j < m_zones.Count(); ++j) {
                Zone* zj = j == taker ? nullptr : m_zones[j];
                SurfZone* other = zj && zj->Type() == ZONE_SURF ? static_cast<SurfZone*>(zj) : nullptr;
                if (!other || !absorber.AddZone(*other)) continue;
                emptied.Add(j, 4);
                if (j < taker) ++before;
            }
            if (emptied.Count() > 0) {
                m_zones.Delete(emptied);
                m_zonesBoxValid = false;
            }
            return taker - before;
        }
    }
    Tag* type = TagValueAt(kHndValType);
    if (!type) return -1;
    SurfZone* z = new (std::nothrow) SurfZone(*this, pick, *type);
    // The constructor adds the pick to an empty list, which fails only when the copy cannot be
    // made or stored. Such a zone is dropped, because no empty zone may enter the list.
    if (z && z->m_picks.Count() == 0) {
        delete z;
        return -1;
    }
    if (!z || !AppendZone(z)) return -1;
    return m_zones.Count() - 1;
}

// ---- SurfZone ----

SurfZone::SurfZone(EditTool& tool, const GeomPick<double>& pick, Tag& valueType)
{
    m_tool = &tool;
    // m_picks is still empty, so the pick is cloned without any connection test.
    AddPick(pick);
    // A zone without a value type is complete with its pick alone; m_hnd stays empty and
    // RefreshHnd then does nothing.
    if (TypeOf(valueType) == -1) return;
    Vec3<double> c(0.0, 0.0, 0.0);
    if (const Surf* s = SurfOf(pick)) s->CalcCenter(c);
    Tag* value = TagValueAt(kValue);
    if (!value) return;
    Hnd* h = new (std::nothrow) Hnd(c, *value, valueType);
    if (h && AddHnd(h)) m_hnd = static_cast<const Hnd*>(h);
}

const Surf* SurfZone::SurfOf(const GeomPick<double>& pick) const
{
    const GObj* o = GObjC();
    if (!o || !pick.IsSurfPick()) return nullptr;
    const int i = pick.ItemI();
    if (i < 0 || i >= o->m_polys.surfs.Count()) return nullptr;
    // The index is in range here, but the entry itself may be null, so callers test the result
    // either way.
    return o->m_polys.surfs[i];
}

int SurfZone::AddPick(const GeomPick<double>& pick)
{
    // The first pick is cloned whole and keeps its kind and details. Later ones are reduced to a
    // SurfPick that carries the surface index alone.
    if (m_picks.Count() == 0) {
        GeomPick<double>* c = pick.Clone();
        if (!c || !m_picks.Move(c, 4)) return -1;
        return 0;
    }
    const GObj* o = GObjC();
    if (!o) return -1;
    const Container<Surf>& surfs = o->m_polys.surfs;
    const Surf* target = SurfOf(pick);
    for (int k = 0; k < m_picks.Count(); ++k) {
        // The zone's picks are surface picks: their item is the surface index.
        const GeomPick<double>* held = m_picks[k];
        if (!held) continue;
        const int i = held->m_item;
        // The cheap box test runs first. An index out of range, or a target that was not found,
        // passes as null and leaves the decision to the topology test.
        if (!MayTouch(i >= 0 && i < surfs.Count() ? surfs[i] : nullptr, target)) continue;
        if (!o->m_polys.IsSurfPicksConnected(*held, pick)) continue;
        SurfPick<double>* s = new (std::nothrow) SurfPick<double>(pick.ItemI());
        if (!s || !m_picks.Move(s, 4)) return -1;
        return m_picks.Count() - 1;
    }
    return -1;
}

// The list must have been built for this same pick, since the connection is not tested again. With
// connected {4, 7} and a zone holding surfaces 2 and 7, the second pick matches, the new one is
// appended at index 2, and 2 is returned.
int SurfZone::AddPickConnected(const GeomPick<double>& pick, const DynamicArray<int>& connected)
{
    if (m_picks.Count() == 0) return AddPick(pick);
    for (int k = 0; k < m_picks.Count(); ++k) {
        // The zone's picks are surface picks: their item is the surface index.
        if (!m_picks[k] || !Contains(connected, m_picks[k]->m_item)) continue;
        SurfPick<double>* s = new (std::nothrow) SurfPick<double>(pick.ItemI());
        if (!s || !m_picks.Move(s, 4)) return -1;
        return m_picks.Count() - 1;
    }
    return -1;
}

int SurfZone::RemPick(const GeomPick<double>& pick)
{
    const int i = PickedI(pick);
    if (i < 0) return -1;
    // The last pick fills the gap, so the first surface can change: removing A from A, B, C leaves
    // C, B, and the handle must move to C.
    m_picks.DeleteFast(i);
    if (m_picks.Count() == 0) return 0;
    RefreshHnd();
    return m_picks.Count();
}

bool SurfZone::AddZone(SurfZone& other)
{
    const GObj* o = GObjC();
    // Merging a zone with itself would append to the list being read and then empty it.
    if (!o || &other == this) return false;
    bool touch = false;
    for (int a = 0; a < m_picks.Count() && !touch; ++a) {
        const Surf* sa = m_picks[a] ? SurfOf(*m_picks[a]) : nullptr;
        for (int b = 0; b < other.m_picks.Count() && !touch; ++b)
            touch = m_picks[a] && other.m_picks[b] && MayTouch(sa, SurfOf(*other.m_picks[b])) &&
                    o->m_polys.IsSurfPicksConnected(*m_picks[a], *other.m_picks[b]);
    }
    if (!touch) return false;
    // Copies go behind the existing picks, so the first surface stays the same and the handle
    // needs no refresh.
    for (int b = 0; b < other.m_picks.Count(); ++b)
        if (other.m_picks[b])
            if (GeomPick<double>* c = other.m_picks[b]->Clone()) m_picks.Move(c, 4);
    // The other zone stays in the tool's list, now empty; SurfTool::AddPick notes its index and
    // deletes it afterwards.
    other.m_picks.Reset();
    return true;
}

void SurfZone::RefreshHnd()
{
    Hnd* h = m_hnd.Obj();
    // Any miss here or below leaves the handle where it was.
    if (!h || m_picks.Count() == 0 || !m_picks[0]) return;
    const Surf* s = SurfOf(*m_picks[0]);
    if (!s) return;
    Vec3<double> c;
    s->CalcCenter(c);
    h->m_pos = c;
    h->m_downPos = c;
}

void SurfZone::CalcTouchSurfI(DynamicArray<int>& out) const
{
    // Duplicates are not filtered: a surface held by two picks is appended twice.
    for (int k = 0; k < m_picks.Count(); ++k)
        if (m_picks[k] && m_picks[k]->IsSurf()) out.Add(m_picks[k]->ItemI(), 4);
}

int SurfZone::PickedI(const GeomPick<double>& pick) const
{
    if (!pick.IsSurfPick()) return -1;
    const int item = pick.ItemI();
    // Only the surface index is compared, so a pick on any edge of a held surface matches too.
    for (int k = 0; k < m_picks.Count(); ++k)
        if (m_picks[k] && m_picks[k]->m_item == item) return k;
    return -1;
}

bool SurfZone::ExportPicks(Container<GeomPick<double>>& out) const
{
    for (int k = 0; k < m_picks.Count(); ++k) {
        if (!m_picks[k]) continue;
        GeomPick<double>* c = m_picks[k]->Clone();
        // A failure stops at once, and the copies already moved stay in out.
        if (!c || !out.Move(c, 4)) return false;
    }
    return m_picks.Count() > 0;
}

bool SurfZone::ExportCP(VectorArray<Vec3<double>, double>& out) const
{
    for (int k = 0; k < m_picks.Count(); ++k)
        if (const Surf* s = m_picks[k] ? SurfOf(*m_picks[k]) : nullptr) s->ExportCP(out);
    // True even when no surface was found, unlike ExportPicks, which answers false for an empty
    // zone.
    return true;
}

void SurfZone::Draw(Viewport& vp, const fc_DrawZoneFlag&, int) const
{
    const e_Brush brush = IsEnabled() ? BRUSH_GREEN : BRUSH_DARK_GREEN;
    for (int k = 0; k < m_picks.Count(); ++k)
        if (const Surf* s = m_picks[k] ? SurfOf(*m_picks[k]) : nullptr) vp.DRAW_SURF(*s, brush);
}

// ---- EdgZone ----

EdgZone::EdgZone(EditTool& tool, const GeomPick<double>& pick, Tag& valueType)
{
    m_tool = &tool;
    m_pick.m_item = pick.ItemI();
    m_pick.m_ih = pick.Ih();
    m_pick.m_edg = pick.EdgI();
    m_pick.m_edgPnt = pick.EdgPntI();
    m_pick.m_t = pick.EdgT();
    const GObj* o = GObjC();
    Tag* value = TagValueAt(kRayVal);
    if (!o || !value) return;
    // Set before the handle is built on the same tag. A segment of length 8 gives 4; without a
    // segment the value stays as it was and the handle is still made.
    if (const BaseSegment<double>* seg = o->PickSeg(m_pick))
        if (DblCell* c = dynamic_cast<DblCell*>(value->Value())) c->ValueM() = seg->CalcLengthFast() / 2.0;
    RayHnd* h = new (std::nothrow) RayHnd(m_pick, *o, *value, valueType);
    if (h && AddHnd(h)) m_rayHnd = static_cast<const Hnd*>(h);
}

double EdgZone::RayVal() const
{
    const Tag* t = TagValueAt(kRayVal);
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

void EdgZone::Reverse()
{
    // Only the pick changes end; the value in "RayVal" is left alone.
    if (const GObj* o = GObjC()) o->FlipEndSegPntI(m_pick);
}

bool EdgZone::ExportPicks(Container<GeomPick<double>>& out) const
{
    SurfPick<double>* c = new (std::nothrow) SurfPick<double>(m_pick);
    return c && out.Move(c, 4);
}

int EdgZone::PickedI(const GeomPick<double>& pick) const
{
    const GObj* o = GObjC();
    return o && o->IsEqualPickEdg(m_pick, pick) ? 0 : -1;
}

void EdgZone::Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const
{
    if (!IsEnabled()) return;
    const GObj* o = GObjC();
    const BaseSegment<double>* seg = o ? o->PickSeg(m_pick) : nullptr;
    if (!seg) return;
    vp.DRAW_NSEG(*seg, BRUSH_GREEN);
    // -1 means that no end is chosen, so there is nowhere to put a number or arrow and the edge
    // alone is drawn.
    if (m_pick.m_edgPnt == -1) return;
    const unsigned int bits = flags.UInt();
    if ((bits & (DRAW_ZONE_NUMBER | DRAW_ZONE_ARROW)) == 0) return;
    BRay<double> ray;
    if (m_pick.m_edgPnt == 0) {
        seg->CalcTan(ray, seg->StartT());
    } else {
        seg->CalcTan(ray, seg->EndT());
        // Turned round so both ends are treated alike. If the tangent at the end is (1, 0, 0), dir
        // becomes (-1, 0, 0): the number lands on the +x side and the arrow points towards -x.
        ray.direction = ray.direction * -1.0;
    }
    const double len = ray.direction.Length();
    // Written as a negation so that a NaN length is rejected along with zero, before the division.
    if (!(len > 0.0)) return;
    const Vec3<double> dir = ray.direction * (1.0 / len);
    // Multiplying by the pixel size keeps the distance constant on screen: at 0.5 units per pixel,
    // 20 pixels are 10 units.
    if (bits & DRAW_ZONE_NUMBER) vp.DRAW_INT(ray.origin - dir * (kNumberBackPix * vp.m_pixelSize), number, BRUSH_GREEN);
    if (bits & DRAW_ZONE_ARROW) {
        Vec3<double> normal = vp.m_view.K;
        // In this view type the arrow lies against the surface's normal at the pick; if that
        // cannot be found, the view's K stays in use. o is not null here, because seg came from
        // it.
        if (vp.m_viewType == 6) {
            BRay<double> n;
            const Surf* s = m_pick.m_item >= 0 && m_pick.m_item < o->m_polys.surfs.Count()
                                ? o->m_polys.surfs[m_pick.m_item]
                                : nullptr;
            if (s && s->CalcPntNorm(n, m_pick)) normal = n.direction;
        }
        vp.DRAW_ARROW_SCR(BRay<double>(ray.origin, dir * (kArrowPix * vp.m_pixelSize)), normal, kArrowPix, kArrowWidth,
                          BRUSH_GREEN);
    }
}
