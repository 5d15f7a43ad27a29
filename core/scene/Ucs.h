// The user coordinate system: the plane the construction tools draw and snap in. A cell with two
// tags ("UcsPol", "Corner"), a coordinate system, the view axis it was made in and an optional
// pick of the polygon or surface it stands on (owned, deep-copied by every copy).
//
// The pick is kept only while the system is taken from it: every way of making the system that
// does not stand on the picked geometry (mode "Off", nothing found under the mouse) drops it, so
// the corner placement and the drawing never use a polygon the UCS is not on.
//
// Modes ("Mode" of the snap options): 0 "Off" view-aligned (the ground system in perspective),
// 1 "Auto" from the view or the polygon under the mouse, 2 "Fix" the previous UCS unchanged.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/EventPick.h"
#include "core/scene/SnapPlane.h"

#include <cstdint>

class BEvent;
class GObj;
class ObjPanel;
class Pol;
class Scene;
class SceneTool;
class Surf;

class Ucs : public DeclaredHCell<Ucs>, public SnapPlane {
    KALDO_CELL_KEYS(Ucs, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kUcsPol = kBaseTags, kCorner };
    // The data item numbers that make the two tags.
    static constexpr int kUcsPolItem = 148;
    static constexpr int kCornerItem = 149;

    // Axis -1, no pick, not defined, the system the ground frame, both tags 0.
    Ucs();
    // An empty UCS, then Copy(other): the copy is defined exactly when other is.
    Ucs(const Ucs& other);
    Ucs& operator=(const Ucs&) = delete;
    // Deletes the pick, then the cell part.
    ~Ucs() override;

    static HCell* Create() { return new Ucs(); }
    // A copy made with the copy constructor (owned by the caller); null when memory is short.
    Ucs* Clone() const;

    // Tag cells copied pairwise (Cell::Copy), the pick deep-copied (or dropped), axis, system and
    // the defined flag taken over. A source of another class copies the tags only.
    void Copy(const Cell& other) override;
    void Copy(const Ucs& other);
    // Tag values pairwise (Cell::CopyValue), then Copy.
    void CopyValue(const Cell& other) override;

    // The tag index of a name ("UcsPol" 0, "Corner" 1, else -1); n = the tag's data item number
    // (149 for "Corner", 148 otherwise).
    static int StatTagFind149(const char* name, int& n);

    // X = (1, 0, 0), Y = (0, 0, 1), Z = (0, 1, 0), origin 0: the horizontal plane of a Y-up world.
    static CSys<double> GroundCSys();

    // Makes this UCS from a mouse event by the UCS mode (the steps are in the source); corner is
    // an e_Corn4 value for the "Corner" tag.
    void Alloc(BEvent& ev, Scene& scene, int corner);

    // The pick becomes a clone of pick (owned; null drops it).
    void SetPick(const WrapPick* pick);
    // The pick becomes a new pick of gp on the snap object obj (no node, no system).
    void SetObjPick(const SSlave<GObj>& obj, const GeomPick<double>& gp);
    bool IsPickPol() const { return m_pick && m_pick->IsPol(); }
    bool IsPickSurf() const { return m_pick && m_pick->IsSurf(); }
    // The picked polygon; null when the pick reaches none.
    const Pol* PickPolP() const { return m_pick ? m_pick->PolP() : nullptr; }
    // The picked surface; null when the pick reaches none.
    const Surf* PickSurfP() const { return m_pick ? m_pick->SurfP() : nullptr; }
    // The picked polygon, respectively surface, of a UCS standing on one (PickPolP, PickSurfP
    // tell).
    const Pol& PickPolC() const { return m_pick->PolC(); }
    const Surf& PickSurfC() const { return m_pick->SurfC(); }

    // After the "Corner" tag changed: the origin moves to the picked polygon's chosen corner and
    // the tool gets the shift in plane coordinates. Nothing while the tag is clean.
    void RefreshCorn(SceneTool& tool);
    // The picked polygon's point (world) nearest to the corner (e_Corn4) of its 2D box in cs;
    // false without a polygon pick, out unchanged.
    bool CalcPolPickCorner(Vec3<double>& out, int corner, const CSys<double>& cs) const;
    // The 2D box of the picked polygon in UCS coordinates; unset without a polygon pick.
    BBox2D<double, false> CalcAreaBoxCS() const;
    // step = "GridUnit"; true when one grid cell spans at least 3 pixels.
    bool CalcDrawGrid(double& step, const Viewport& v) const;

    // ---- projections of the mouse ray (axis: the viewport's view axis) ----
    const CSys<double>& CSysC() const override { return m_csys; }
    void ProjectEventToCSys(Vec3<double>& out, const BRay<double>& ray, int axis) const override;
    void ProjectEventToCSysCS(Vec2<double>& out, const BRay<double>& ray, int axis) const;
    Vec2<int> ProjectEventToGridCS(Vec2<double>& out, const BRay<double>& ray, int axis) const override;
    Vec2<int> ProjectEventToGrid(Vec3<double>& out, const BRay<double>& ray, int axis) const override;
    // The UCS has a pick, p has one, both are on the same snap object (or, when either has none,
    // the same node) and the same item.
    bool IsEqualPick(const EventPick& p) const override;

    // The picked polygon (with "UcsPol"), the UCS symbol or, edge-on, its X axis, then the grid;
    // nothing for a UCS never computed.
    void Draw(Viewport& v, const BEvent& ev, e_Brush brush) const;

    // Appends the snapping group to a tool, object or utility panel: open is the group's open
    // state; ucsCorner binds the corner row to the owner's Ucs / Corner instead of the options.
    // Defined by the per-variant scene panel module.
    static void AddSnapPanel(ObjPanel& panel, bool open, bool ucsCorner);

    int CornerValue() const;
    int UcsPolValue() const;

    SObject<WrapPick> m_pick;
    int32_t m_axis = -1;
    CSys<double> m_csys;
    bool m_defined = false;

    // Angle window (radians) of a direction within 1e-10 of lying in the plane.
    static constexpr double kInPlaneLo = 1.5707963266948965;
    static constexpr double kInPlaneHi = 1.5707963268948966;
    // A UCS made in perspective is not gridded in an orthographic view inside this window.
    static constexpr double kEdgeOnLo = 1.5697963267948967;
    static constexpr double kEdgeOnHi = 1.5717963267948964;
    // A polygon normal closer than this to the hint axis (or its opposite) turns the hint.
    static constexpr double kHintLo = 0.001;
    static constexpr double kHintHi = 3.1405926535897932;
    static constexpr int kSymbolSize = 50;

private:
    // The perspective step of "Auto": the system on the polygon candidate under the mouse (in
    // LightWave the face the scene's snapping engine picks, Snap::PickUcs); false when there is
    // none, or no engine in LightWave.
    bool AllocOnPolPick(BEvent& ev, Scene& scene);
    // The picked polygon's chain positions in world coordinates; false without one.
    bool PickPolWorld(VectorArray<Vec3<double>, double>& out) const;
};
