// The base of the tools that edit existing geometry by picking it, and their pick zones. The user
// clicks or paints over curve segments, surface edges or surfaces; every picked item joins a Zone,
// a group of picks the tool edits together through the zone's value handles. Picking goes through
// the tool's snapping engine, which is also the geometry object holding the picked geometry.
//
// One press decides what the whole drag does (the pick mode): remove when every picked item is
// held by enabled zones, re-enable when some picked zone is disabled, add otherwise. The host
// branch is the host build asked at run time: only LightWave has a snapping engine, so Cinema 4D
// and 3ds Max hand empty pick lists (nothing is painted there; handles and Shift edits work).
//
// Abstract (PickMask; Zone: its pick operations): both are registered with the HCell factory.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/FlagsCell.h"
#include "core/curves/GeomPick.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/Hnd.h"
#include "core/tools/BTool.h"

class BEvent;
class EditTool;
class GObj;
class Scene;
class Viewport;

// The painting mode of the current drag.
enum e_EditPickMode : int {
    EDIT_PICK_NONE = -1,
    EDIT_PICK_UNDECIDED = 0,
    EDIT_PICK_ENABLE = 1,
    EDIT_PICK_ADD = 3,
    EDIT_PICK_REMOVE = 4
};

// The zone kinds, one bit each (Zone::Type).
enum : int {
    ZONE_SEG = 1,
    ZONE_SEG_VAL = 2,
    ZONE_EDG = 4,
    ZONE_SURF = 8,
    ZONE_ROUND = 16,
    ZONE_PATCH = 32,
    ZONE_PROFILE = 64
};

// Bits of "DrawZoneFlag".
enum : unsigned int { DRAW_ZONE_NUMBER = 1, DRAW_ZONE_ARROW = 2 };

class Zone : public DeclaredHCell<Zone> {
    KALDO_CELL_KEYS(Zone, HCell)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kEnabled = kBaseTags };

    // The owner tool, no handles, "Enabled" true.
    explicit Zone(EditTool& tool);
    // Without an owner: a kind declaring tags of its own is made so and sets m_tool first thing.
    Zone() : m_tool(nullptr) {}
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;
    // Deletes its handles: the tool's entries of them read empty until its next Reset.
    ~Zone() override;

    // ---- the zone slots ----
    // The index of the pick inside the zone; -1 when the zone does not take it.
    virtual int AddPick(const GeomPick<double>&) { return -1; }
    // -1 when the zone does not hold the pick, 0 when it is empty afterwards (its tool deletes
    // it), else a positive count.
    virtual int RemPick(const GeomPick<double>&) { return 0; }
    virtual void Reverse() {}
    // Appends copies of its picks; false when a copy could not be made.
    virtual bool ExportPicks(Container<GeomPick<double>>& out) const = 0;
    // Appends the control points of its picked geometry.
    virtual bool ExportCP(VectorArray<Vec3<double>, double>& out) const = 0;
    // The index of an equal pick inside the zone, or -1.
    virtual int PickedI(const GeomPick<double>& pick) const = 0;
    // Whether the zone holds an equal pick (PickedI >= 0).
    virtual bool Holds(const GeomPick<double>& pick) const { return PickedI(pick) >= 0; }
    virtual void Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const = 0;
    virtual int Type() const = 0;

    // The geometry object of the owner tool's snapping engine; null without one.
    const GObj* GObjC() const;
    GObj* GObjM() const;

    bool IsEnabled() const;
    // "Enabled" := enabled, dirtied first.
    void SetEnabledDirt(bool enabled);
    // Some handle's value tag holds a value other than 0 (the user changed it).
    bool IsTouched() const;
    // The same call on every handle.
    void DownZone();
    void AdjustValue(const BEvent& event);
    void OffsetValue(double d);
    void SetValue(double v);
    void EnableSubHnd(bool enabled);
    // Box of the zone's control points (ExportCP); unset when it has none.
    void CalcBox(BBox<double, false>& box) const;
    // The handle appended to the zone's handles and to the tool's handle list (the zone owns it);
    // false, the handle deleted, when a list could not grow.
    bool AddHnd(Hnd* hnd);

    // zoneOfPick sized to the picks, all -1; for every pick and every zone in order, a zone whose
    // PickedI finds the pick stores its number (a later zone overwrites an earlier one), held is
    // counted, and heldDisabled too when that zone is disabled.
    static void CalcPickZoneI(int& held, int& heldDisabled, DynamicArray<int>& zoneOfPick,
                              const Container<GeomPick<double>>& picks, const Container<Zone>& zones);

    EditTool* m_tool;
    Container<SSlave<Hnd>> m_hnds;
};

class EditTool : public DeclaredHCell<EditTool, BTool> {
    KALDO_CELL_KEYS(EditTool, BTool)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kDrawZoneFlag = kBaseTags };
    // The mark beside the cursor is written this many pixels from the snapped point.
    static constexpr int kMarkOffsetPix = 8;

    // A slave of the snapping engine, no zones, the box invalid, pick mode -1, no event; the tags
    // and Reset.
    explicit EditTool(Snap& snap);
    // The same without a snapping engine.
    EditTool();
    ~EditTool() override;

    // ---- the edit-tool slots ----
    // The zone number that took the pick, -1 when none did.
    virtual int AddPick(const GeomPick<double>&, int) { return -1; }
    virtual f_PickMask PickMask() const = 0;
    // The zones (numbers and arrows by "DrawZoneFlag", with values the handles' values of the
    // touched enabled zones), the cursor mark or the handle points, then the tool base.
    virtual void Draw(Viewport& vp, bool values);

    // ---- overrides ----
    using BTool::Draw;
    // Deletes every zone, then the base's Reset.
    void Reset() override;
    // When dirty, every zone refreshed; then the base's refresh.
    void Refresh() override;
    // At least one zone exists.
    bool IsPhased() const override { return m_zones.Count() > 0; }
    // The frame of the snapping engine's geometry object; false without an engine.
    bool CalcToolCSys(CSys<double>& out) const override;
    // False in perspective and while the zones have no control point; else the zones box in the
    // viewport's view frame.
    bool CalcVptBoxDefer(BBox2D<double, false>& box, const Viewport& vp) const override;
    int MouseHover(BEvent& event) override;
    int MouseDown(BEvent& event, Scene& scene) override;
    int MouseUp(BEvent& event, Scene& scene) override;
    int MouseMove(BEvent& event, Scene& scene) override;

    // ---- zones ----
    // Every pick whose zone number is -1 and that no zone holds is offered to AddPick (with the
    // number of picks); its answer becomes the pick's zone. Answers how many were added.
    int AddPicks(DynamicArray<int>& zoneOfPick, const Container<GeomPick<double>>& picks);
    // Every pick with a zone: a touched zone is only disabled; otherwise the zone's RemPick
    // decides (-1 skips, 0 deletes the zone). Deleted zones are squeezed out afterwards. Answers
    // the count of disabled zones and removals.
    int RemPicks(DynamicArray<int>& zoneOfPick, const Container<GeomPick<double>>& picks);
    // Enables every listed zone (entries other than -1); answers how many entries there were.
    int EnableZoneHnds(const DynamicArray<int>& zoneNumbers);
    // Every zone handle enabled or disabled.
    void EnableSubHnds(bool enabled);
    // The box of every zone's control points, recomputed when invalid; unset without zones.
    const BBox<double, false>& ZonesBoxDefer() const;
    // The value of the first handle of the first enabled zone that has handles; null when none.
    double* ValueP() const;
    // Every zone's value, enabled or not.
    void SetValues(double v);
    // Every zone's handles take their down value, then the offset.
    void OffsetValues(double d);
    // The pick mode becomes mode; a non-empty list is added, removed or re-enabled by it (mode 0
    // decides the mode for the rest of the drag).
    void ProcessingPicks(const Container<GeomPick<double>>& picks, int mode);
    // The zone appended; false, the zone deleted, when the list could not grow.
    bool AppendZone(Zone* zone);
    // The geometry object of the snapping engine; null without one.
    GObj* GObjM() const;
    Snap* SnapM() const { return m_snap.Obj(); }
    const fc_DrawZoneFlag* DrawZoneFlag() const;

    SSlave<Snap> m_snap;
    Container<Zone> m_zones;
    mutable BBox<double, false> m_zonesBox;
    mutable bool m_zonesBoxValid = false;
    int m_pickMode = EDIT_PICK_NONE;
    SSlave<BEvent> m_event;

private:
    // The geometry under the cursor by the tool's mask: none in Cinema 4D and 3ds Max or without
    // an engine.
    void PickUnderCursor(Container<GeomPick<double>>& picks, BEvent& event) const;
    // AddPicks for zone numbers CalcPickZoneI has just found against the same zones: until the
    // first AddPick a -1 already means no zone holds the pick, so the zones are searched again
    // only after one.
    int AddFreePicks(DynamicArray<int>& zoneOfPick, const Container<GeomPick<double>>& picks, bool found);
};
