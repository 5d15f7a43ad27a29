// EditTool and Zone: the zones' bookkeeping, the painting protocol and its host branches, drawing.
#include "core/tools/EditTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SysIO.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"
#include "core/sort/Compiler.h"

#include <new>

namespace {

// Only LightWave has a snapping engine to paint with.
bool IsLightWave()
{
    const SysIO* io = sys.ObjDefer();
    return io && io->HostBuild() == SysIO::HostBuild_LightWave;
}

bool IsShift(const BEvent& e) { return (e.keys & BEvent::kKeyShift) != 0; }
bool IsConstrain(const BEvent& e) { return (e.keys & BEvent::kKeyCtrl) != 0; }

// The view kind of a viewport, 6 (perspective) without one.
int ViewKindOf(const Viewport* v) { return v ? v->m_viewType : 6; }

// A null tag and a tag holding some other cell type both come back as null, so ValueP needs only
// one test.
DblCell* DblOf(const Tag* t) { return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr; }

}  // namespace

// ---- Zone ----

const s_TagDecl Zone::kTags[] = {
    ValueTag<BoolCell, true>("Enabled"),
};

Zone::Zone(EditTool& tool) : m_tool(&tool) { AllocTags(); }

Zone::~Zone()
{
    // m_hnds holds slaves, not the handles themselves, so the handles are deleted here, while the
    // slaves still lead to them; the members are destroyed only after this body.
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (SSlave<Hnd>* s = m_hnds[i]) delete s->Obj();
}

const GObj* Zone::GObjC() const { return m_tool ? m_tool->GObjM() : nullptr; }
GObj* Zone::GObjM() const { return m_tool ? m_tool->GObjM() : nullptr; }

bool Zone::IsEnabled() const
{
    const Tag* t = TagValueAt(kEnabled);
    const BoolCell* b = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    // A zone whose tag is missing or holds another cell type counts as enabled.
    return b ? b->Value() : true;
}

void Zone::SetEnabledDirt(bool enabled)
{
    Tag* t = TagValueAt(kEnabled);
    BoolCell* b = t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr;
    if (!b) return;
    t->Dirty();
    b->ValueM() = enabled;
}

bool Zone::IsTouched() const
{
    for (int i = 0; i < m_hnds.Count(); ++i) {
        const Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr;
        double v = 0.0;
        // The comparison is exact: 0.001 counts as touched, while a value dragged back to 0 makes
        // the handle untouched again, and RemPicks may then take picks out of the zone instead of
        // disabling it.
        if (h && h->m_val.Value(v) && v != 0.0) return true;
    }
    return false;
}

void Zone::DownZone()
{
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr) h->DownHnd();
}

void Zone::AdjustValue(const BEvent& event)
{
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr) h->AdjustValue(event);
}

void Zone::OffsetValue(double d)
{
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr) h->OffsetValue(d);
}

void Zone::SetValue(double v)
{
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr) h->SetValue(v);
}

void Zone::EnableSubHnd(bool enabled)
{
    // Each handle sits behind its slave and the slave's block: the three are fetched in stages
    // ahead of the walk.
    const int n = m_hnds.Count();
    // Handle 48 shows the stages: its slave is requested at i = 0, the slave's block at i = 24,
    // the handle at i = 40, and it is used at i = 48. Each stage reads what the one before
    // requested, so the distances must keep falling in this order. The tests against n keep the
    // look-ahead inside the list; with 8 handles or fewer nothing is prefetched.
    for (int i = 0; i < n; ++i) {
        if (i + 48 < n) KALDO_PREFETCH(m_hnds[i + 48]);
        if (i + 24 < n)
            if (const SSlave<Hnd>* s = m_hnds[i + 24]) KALDO_PREFETCH(s->Shared());
        if (i + 8 < n)
            if (const SSlave<Hnd>* s = m_hnds[i + 8]) KALDO_PREFETCH(s->Obj());
        if (Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr) h->SetEnabled(enabled);
    }
}

void Zone::CalcBox(BBox<double, false>& box) const
{
    box = BBox<double, false>();
    VectorArray<Vec3<double>, double> cp;
    ExportCP(cp);
    for (int i = 0; i < cp.m_count; ++i) {
        // The first point sets both corners and later ones extend them: (1,0,0) and then (3,2,0)
        // give a box from (1,0,0) to (3,2,0). Without points the box stays unset, which
        // ZonesBoxDefer tests for.
        if (box.set) box.AddPnt(cp.m_array[i]);
        else box.Set2Pnt(cp.m_array[i], cp.m_array[i]);
    }
}

bool Zone::AddHnd(Hnd* hnd)
{
    if (!hnd) return false;
    // Two slaves are made because the zone's list and the tool's list each take one of their own.
    // Both are allocated before either list changes, so running out of memory leaves the lists as
    // they were. After a false answer the handle is gone and the caller must not touch it.
    SSlave<Hnd>* own = new (std::nothrow) SSlave<Hnd>();
    SSlave<Hnd>* listed = new (std::nothrow) SSlave<Hnd>();
    if (!own || !listed) {
        delete own;
        delete listed;
        delete hnd;
        return false;
    }
    *own = static_cast<const Hnd*>(hnd);
    *listed = static_cast<const Hnd*>(hnd);
    if (!m_hnds.Move(own, 1)) {
        delete listed;
        delete hnd;
        return false;
    }
    // The zone owns the handle from here on; a tool list that cannot grow only misses a slave.
    if (m_tool) m_tool->m_hnds.Move(listed, 4);
    else delete listed;
    return true;
}

void Zone::CalcPickZoneI(int& held, int& heldDisabled, DynamicArray<int>& zoneOfPick,
                         const Container<GeomPick<double>>& picks, const Container<Zone>& zones)
{
    held = 0;
    heldDisabled = 0;
    zoneOfPick.ReAlloc(picks.Count());
    // If the array could not be sized, the counts stay 0; ProcessingPicks repeats this size test
    // and drops the picks.
    if (zoneOfPick.Count() != picks.Count()) return;
    for (int p = 0; p < picks.Count(); ++p) {
        zoneOfPick[p] = -1;
        const GeomPick<double>* pick = picks[p];
        if (!pick) continue;
        // Example: pick 0 lies in enabled zone 0, pick 1 in disabled zone 1 and pick 2 in none.
        // The numbers become 0, 1, -1, with held 2 and heldDisabled 1.
        for (int z = 0; z < zones.Count(); ++z) {
            const Zone* zone = zones[z];
            if (!zone || !zone->Holds(*pick)) continue;
            zoneOfPick[p] = z;
            ++held;
            if (!zone->IsEnabled()) ++heldDisabled;
        }
    }
}

// ---- EditTool ----

const s_TagDecl EditTool::kTags[] = {
    ValueTag<fc_DrawZoneFlag>("DrawZoneFlag"),
};

EditTool::EditTool(Snap& snap)
{
    m_snap = static_cast<const Snap*>(&snap);
    AllocTags();
    // The qualified name calls this class's Reset directly; an override in a derived tool could
    // not run yet, since its members do not exist at this point.
    EditTool::Reset();
}

EditTool::EditTool()
{
    AllocTags();
    EditTool::Reset();
}

// The zones are deleted in the body, while the tool's members are still alive, because each zone
// keeps a plain pointer back to the tool.
EditTool::~EditTool() { m_zones.Reset(); }

void EditTool::Reset()
{
    m_zones.Reset();
    m_zonesBoxValid = false;
    BTool::Reset();
}

void EditTool::Refresh()
{
    if (IsDirty())
        for (int i = 0; i < m_zones.Count(); ++i)
            if (Zone* z = m_zones[i]) z->Refresh();
    BTool::Refresh();
}

GObj* EditTool::GObjM() const { return m_snap.Obj(); }

bool EditTool::CalcToolCSys(CSys<double>& out) const
{
    Snap* s = m_snap.Obj();
    return s && s->CalcObjCSys(out);
}

const fc_DrawZoneFlag* EditTool::DrawZoneFlag() const
{
    const Tag* t = TagValueAt(kDrawZoneFlag);
    return t ? dynamic_cast<const fc_DrawZoneFlag*>(t->Value()) : nullptr;
}

bool EditTool::AppendZone(Zone* zone)
{
    if (!zone) return false;
    if (!m_zones.Move(zone, 4)) return false;
    m_zonesBoxValid = false;
    return true;
}

int EditTool::AddPicks(DynamicArray<int>& zoneOfPick, const Container<GeomPick<double>>& picks)
{
    // The caller's numbers may be older than the zones, so found is false and even the first free
    // pick is searched for.
    return AddFreePicks(zoneOfPick, picks, false);
}

int EditTool::AddFreePicks(DynamicArray<int>& zoneOfPick, const Container<GeomPick<double>>& picks, bool found)
{
    int added = 0;
    // The shorter of the two lists bounds the walk, so a mismatched pair cannot be read past its
    // end.
    const int n = picks.Count() < zoneOfPick.Count() ? picks.Count() : zoneOfPick.Count();
    for (int p = 0; p < n; ++p) {
        const GeomPick<double>* pick = picks[p];
        if (!pick || zoneOfPick[p] != -1) continue;
        // An AddPick may have grown, merged or dropped zones since the numbers were found.
        if (!found) {
            bool held = false;
            for (int z = 0; z < m_zones.Count() && !held; ++z) held = m_zones[z] && m_zones[z]->Holds(*pick);
            if (held) continue;
        }
        // From the first AddPick on, a -1 can be out of date. If picks A and B both start at -1
        // and the zone made for A also takes B, the search above finds B held and skips it; B then
        // keeps -1 and is not counted.
        found = false;
        zoneOfPick[p] = AddPick(*pick, picks.Count());
        if (zoneOfPick[p] != -1) ++added;
    }
    if (added > 0) m_zonesBoxValid = false;
    return added;
}

int EditTool::RemPicks(DynamicArray<int>& zoneOfPick, const Container<GeomPick<double>>& picks)
{
    int count = 0;
    bool deleted = false;
    const int n = picks.Count() < zoneOfPick.Count() ? picks.Count() : zoneOfPick.Count();
    for (int p = 0; p < n; ++p) {
        const int z = zoneOfPick[p];
        const GeomPick<double>* pick = picks[p];
        if (!pick || z < 0 || z >= m_zones.Count()) continue;
        Zone* zone = m_zones[z];
        // A zone deleted by an earlier pick of this call.
        if (!zone) continue;
        // Disabling keeps the value the user entered. A later undecided press on the zone finds it
        // disabled and enables it again with that value. Each pick in a touched zone adds to the
        // count, so three picks in one such zone count 3.
        if (zone->IsTouched()) {
            zone->SetEnabledDirt(false);
            ++count;
            continue;
        }
        const int r = zone->RemPick(*pick);
        if (r < 0) continue;
        if (r == 0) {
            // Its slot stays null until the squeeze, so the numbers of this call stay valid.
            m_zones.ArrayM()[z] = nullptr;
            delete zone;
            deleted = true;
        }
        ++count;
    }
    if (deleted) {
        // Zone numbers shift only here: with zones A, B, C and B deleted, C moves from 2 to 1. The
        // numbers in zoneOfPick must therefore not be used after the call.
        ShrinkContNull(m_zones.ArrayM(), m_zones.m_count);
        // Null slots of the handle list go; the empty slaves of the deleted zones' handles stay
        // until Reset.
        ShrinkContNull(m_hnds.ArrayM(), m_hnds.m_count);
    }
    // This does not depend on deleted, since a zone that lost one pick but survives can have a
    // smaller box too.
    m_zonesBoxValid = false;
    return count;
}

int EditTool::EnableZoneHnds(const DynamicArray<int>& zoneNumbers)
{
    int count = 0;
    for (int i = 0; i < zoneNumbers.Count(); ++i) {
        const int z = zoneNumbers[i];
        if (z == -1) continue;
        // Entries are counted, not zones: the list 0, -1, 0 answers 2 although one zone is
        // enabled. ProcessingPicks only asks whether the answer is above or different from 0.
        ++count;
        if (z >= 0 && z < m_zones.Count() && m_zones[z]) m_zones[z]->SetEnabledDirt(true);
    }
    return count;
}

void EditTool::EnableSubHnds(bool enabled)
{
    for (int i = 0; i < m_zones.Count(); ++i)
        if (Zone* z = m_zones[i]) z->EnableSubHnd(enabled);
}

const BBox<double, false>& EditTool::ZonesBoxDefer() const
{
    // Without zones the box is unset, never the last zones' box.
    if (m_zones.Count() == 0) m_zonesBox = BBox<double, false>();
    // Reset, AppendZone, AddFreePicks and RemPicks clear the flag. Code that changes a zone's
    // picks by another route has to clear it as well, or the old box is answered.
    if (!m_zonesBoxValid && m_zones.Count() > 0) {
        m_zonesBox = BBox<double, false>();
        for (int i = 0; i < m_zones.Count(); ++i) {
            const Zone* z = m_zones[i];
            if (!z) continue;
            BBox<double, false> b;
            z->CalcBox(b);
            if (!b.set) continue;
            if (m_zonesBox.set) m_zonesBox.AddBox(b);
            else m_zonesBox = b;
        }
        // The flag is set even when no zone gave a point, so an unset box is cached too and not
        // computed again on every call.
        m_zonesBoxValid = true;
    }
    return m_zonesBox;
}

bool EditTool::CalcVptBoxDefer(BBox2D<double, false>& box, const Viewport& vp) const
{
    if (vp.m_viewType > 5) return false;
    const BBox<double, false>& b = ZonesBoxDefer();
    // No control point at all: no box to place anything by.
    if (!b.set) return false;
    const CSys<double>& f = vp.m_view;
    const Vec3<double> lo = b.min - f.origin;
    const Vec3<double> hi = b.max - f.origin;
    box.Set2Pnt(Vec2<double>(f.I.Dot(lo), f.J.Dot(lo)), Vec2<double>(f.I.Dot(hi), f.J.Dot(hi)));
    return true;
}

double* EditTool::ValueP() const
{
    for (int i = 0; i < m_zones.Count(); ++i) {
        const Zone* z = m_zones[i];
        if (!z || !z->IsEnabled() || z->m_hnds.Count() == 0) continue;
        const Hnd* h = z->m_hnds[0] ? z->m_hnds[0]->Obj() : nullptr;
        DblCell* c = h ? DblOf(h->m_val.m_valTag.Obj()) : nullptr;
        // The first enabled zone with handles settles the answer: if its first handle has no
        // DblCell, the result is null and later zones are not tried. The pointer leads into the
        // cell itself and must not be kept beyond the cell's life.
        return c ? &c->ValueM() : nullptr;
    }
    return nullptr;
}

void EditTool::SetValues(double v)
{
    for (int i = 0; i < m_zones.Count(); ++i)
        if (Zone* z = m_zones[i]) z->SetValue(v);
}

void EditTool::OffsetValues(double d)
{
    for (int i = 0; i < m_zones.Count(); ++i) {
        if (Zone* z = m_zones[i]) {
            // The down value is taken anew on each call, so the offset counts from the present
            // value and not from an earlier press.
            z->DownZone();
            z->OffsetValue(d);
        }
    }
}

void EditTool::ProcessingPicks(const Container<GeomPick<double>>& picks, int mode)
{
    // The mode is stored before the empty test, so a press on empty space leaves the drag
    // undecided and the first move that hits something makes the choice.
    m_pickMode = mode;
    if (picks.Count() == 0) return;
    // 1.
    int held = 0;
    int heldDisabled = 0;
    DynamicArray<int> zoneOfPick;
    Zone::CalcPickZoneI(held, heldDisabled, zoneOfPick, picks, m_zones);
    if (zoneOfPick.Count() != picks.Count()) return;
    // 2.
    if (mode == EDIT_PICK_UNDECIDED) {
        // With three picks and no disabled zone, held 3 removes them, while held 2 adds the free
        // one and leaves the others alone. One disabled zone among them enables instead. If the
        // chosen step changes nothing, the mode stays undecided and the next move chooses again.
        if (heldDisabled == 0) {
            if (held == picks.Count()) {
                if (RemPicks(zoneOfPick, picks) > 0) m_pickMode = EDIT_PICK_REMOVE;
            } else if (AddFreePicks(zoneOfPick, picks, true) > 0) {
                m_pickMode = EDIT_PICK_ADD;
            }
        } else if (EnableZoneHnds(zoneOfPick) > 0) {
            m_pickMode = EDIT_PICK_ENABLE;
        }
        Dirty();
        return;
    }
    // 3.
    int r = 0;
    // EDIT_PICK_NONE matches no branch, so r stays 0 and nothing is dirtied. The same holds when
    // an adding drag passes over picks that zones already hold.
    if (mode == EDIT_PICK_ENABLE) r = EnableZoneHnds(zoneOfPick);
    else if (mode == EDIT_PICK_ADD) r = AddFreePicks(zoneOfPick, picks, true);
    else if (mode == EDIT_PICK_REMOVE) r = RemPicks(zoneOfPick, picks);
    if (r != 0) Dirty();
}

void EditTool::PickUnderCursor(Container<GeomPick<double>>& picks, BEvent& event) const
{
    Snap* s = m_snap.Obj();
    // The list then stays empty, and ProcessingPicks does no more than store the mode.
    if (!s || !IsLightWave()) return;
    if (IsConstrain(event)) s->PickGeomAll(picks, PickMask(), event);
    else s->PickGeom(picks, PickMask(), event);
}

int EditTool::MouseHover(BEvent& event) { return m_buttons.MouseHover(event); }

int EditTool::MouseDown(BEvent& event, Scene&)
{
    // A nonzero answer means the buttons took the press, and the tool's own drag state is left
    // alone.
    if (const int r = m_buttons.MouseDown(event)) return r;
    m_event = &event;
    m_activeHnd = static_cast<const Hnd*>(nullptr);
    if (!IsShift(event) && !IsConstrain(event)) {
        Hnd::CalcSnapToHnd(m_activeHnd, m_hnds, event, ALIGN_OTHER);
        // m_pickMode is not changed here. After a MouseUp it is EDIT_PICK_NONE, so a drag that
        // starts on a handle does not paint.
        if (m_activeHnd.Obj()) return 7;
    }
    // Shift is tested before Ctrl, so with both held the values are edited and nothing is picked.
    // Every zone takes its down value, though MouseMove adjusts only the enabled ones.
    if (IsShift(event)) {
        for (int i = 0; i < m_zones.Count(); ++i)
            if (Zone* z = m_zones[i]) z->DownZone();
    } else {
        Container<GeomPick<double>> picks;
        PickUnderCursor(picks, event);
        ProcessingPicks(picks, EDIT_PICK_UNDECIDED);
    }
    return 7;
}

int EditTool::MouseMove(BEvent& event, Scene&)
{
    if (const int r = m_buttons.MouseMove(event)) return r;
    m_event = &event;
    Hnd* h = m_activeHnd.Obj();
    if (h && h->m_val.IsValAdjust(IsShift(event))) {
        h->AdjustValue(event);
        return 9;
    }
    if (IsShift(event)) {
        for (int i = 0; i < m_zones.Count(); ++i)
            if (Zone* z = m_zones[i]; z && z->IsEnabled()) z->AdjustValue(event);
    } else {
        Container<GeomPick<double>> picks;
        PickUnderCursor(picks, event);
        // Passing the stored mode back keeps the drag to the one action its first successful pick
        // chose.
        ProcessingPicks(picks, m_pickMode);
    }
    return 9;
}

int EditTool::MouseUp(BEvent& event, Scene&)
{
    // The buttons' answer is not looked at, so the drag state below is cleared in either case.
    // Emptying m_event also stops Draw from showing the mark and the handle points.
    m_buttons.MouseUp(event);
    m_pickMode = EDIT_PICK_NONE;
    m_event = static_cast<const BEvent*>(nullptr);
    return 10;
}

void EditTool::Draw(Viewport& vp, bool values)
{
    // 1.
    const fc_DrawZoneFlag* flags = DrawZoneFlag();
    const fc_DrawZoneFlag none;
    for (int i = 0; i < m_zones.Count(); ++i) {
        const Zone* z = m_zones[i];
        if (!z) continue;
        z->Draw(vp, flags ? *flags : none, i);
        if (!values || !z->IsEnabled() || !z->IsTouched()) continue;
        for (int k = 0; k < z->m_hnds.Count(); ++k)
            if (const Hnd* h = z->m_hnds[k] ? z->m_hnds[k]->Obj() : nullptr) h->DrawValue(vp);
    }
    // 2.
    if (const BEvent* ev = m_event.Obj()) {
        // Only one kind of hint is drawn: the active handle comes before the Shift points, and
        // those before the pick mark.
        if (const Hnd* h = m_activeHnd.Obj()) {
            vp.DRAW_PNT(h->m_pos, BRUSHSIZE_3, BRUSH_GREEN);
        } else if (IsShift(*ev)) {
            for (int i = 0; i < m_zones.Count(); ++i) {
                const Zone* z = m_zones[i];
                if (!z || !z->IsEnabled()) continue;
                for (int k = 0; k < z->m_hnds.Count(); ++k)
                    if (const Hnd* zh = z->m_hnds[k] ? z->m_hnds[k]->Obj() : nullptr)
                        vp.DRAW_PNT(zh->m_pos, BRUSHSIZE_3, BRUSH_GREEN);
            }
        } else if (m_pickMode != EDIT_PICK_NONE && ViewKindOf(ev->viewport.Obj()) == vp.m_viewType) {
            // The mark is doubled under Ctrl, the key that makes PickUnderCursor call PickGeomAll.
            const bool twice = IsConstrain(*ev);
            const char* mark = nullptr;
            if (m_pickMode == EDIT_PICK_UNDECIDED) mark = twice ? " ??" : " ?";
            else if (m_pickMode == EDIT_PICK_ENABLE || m_pickMode == EDIT_PICK_ADD) mark = twice ? " ++" : " +";
            else if (m_pickMode == EDIT_PICK_REMOVE) mark = twice ? " --" : " -";
            if (mark) vp.DRAW_TEXT_UP(ev->CalcSnapOut(), kMarkOffsetPix, mark, BRUSH_GREEN);
        }
    }
    // 3.
    BTool::Draw(vp);
}
