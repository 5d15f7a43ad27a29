// The rectangle tool: the construction tool with which the user lays out a rectangle in the tool
// plane, by its centre and a corner (mode 0), by two opposite corners (mode 1) or by a base edge of
// any direction and a height (mode 2). Boxes, rectangle stairs and roofs, windows and doors, the
// rectangle cut and UV utilities and the classic rectangle tools own one, bind its mode and size
// to their options and read the rectangle back (CalcRectangle and the frames).
//
// Handles: four corners c0..c3 and four edge midpoints e0..e3 around the pivot P (the centre),
// with hx = SignX·X/2 and hy = SignY·Y/2 along the frame's unit axes x and y:
//   c0 = P - hx·x - hy·y   c1 = P + hx·x - hy·y   c2 = P + hx·x + hy·y   c3 = P - hx·x + hy·y
//   e0 = mid(c0, c1)       e1 = mid(c1, c2)       e2 = mid(c3, c2)       e3 = mid(c0, c3)
// Mode 2 has no c2 and c3. The tool owns its handles (the handle list keeps slaves) and holds them
// only while a tool frame exists (from the first mode rebuild that finds one until Reset).
//
// Invariants: X >= 0 and Y >= 0 after every drag (a negative result flips the sign); the signs
// are +1 or -1. A stored record may break them: the tool reads a sign other than -1 as +1, a size
// that is not finite as 0 and a mode outside 0..2 as 1 (SizeXValue and the others).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/CSys.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/tools/CsHnd.h"
#include "core/tools/CsTool.h"
#include "core/tools/RectToolSize.h"
#include "core/tools/UcsBut.h"

#include <new>

class BEvent;
class ObjPanel;
class Scene;
class Viewport;
struct st_UV_OPTIONS;
template <class T>
struct PlanarUVCS;

// The corner record of window and door owners: whether the corner choice is offered in the
// viewport and whether the opening has a corner at its left or right side. Its refresh makes the
// two corner buttons on the owning tool and ties them to posLeft and posRight, which the tool's
// DrawHelpers keeps fifty pixels outside the left and right edges.
class RectCorn : public DeclaredHCell<RectCorn> {
    KALDO_CELL_KEYS(RectCorn, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kEnabled = kBaseTags, kLeft, kRight };

    // Empty button slaves, both positions 0; the tags.
    RectCorn() = default;
    // Both button slaves released, then the cell.
    ~RectCorn() override;
    static HCell* Create() { return NewNoted<RectCorn>(); }

    // "Enabled" 0, "Left" 1, "Right" 2; any other name -1.
    static int StatTagFind(const char* name);

    // When dirty and "Enabled": the buttons made on the owning tool on first need and tied to
    // the positions; then the cell's refresh.
    void Refresh() override;

    int EnabledValue() const;

    SSlave<UcsBut> m_butLeft;
    SSlave<UcsBut> m_butRight;
    Vec3<double> m_posLeft{0.0, 0.0, 0.0};
    Vec3<double> m_posRight{0.0, 0.0, 0.0};
    // Set by a window or door build when the opening's left or right side lies on a wall corner.
    bool m_foundLeft = false;
    bool m_foundRight = false;
};

class RectTool : public DeclaredHCell<RectTool, CsTool> {
    KALDO_CELL_KEYS(RectTool, CsTool)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kMode = kBaseTags, kSize, kSizeZ, kCorn };
    // The layouts, the values of "Mode".
    enum : int { kModeCenter = 0, kModeCorner = 1, kModeRotate = 2, kModeCount = 3 };
    // The corner and edge handles by index into m_cornerHnd and m_edgeHnd.
    enum : int { kC0 = 0, kC1, kC2, kC3 };
    enum : int { kE0 = 0, kE1, kE2, kE3 };
    // The CsHnd types of the rectangle's handles: corners a point, the X edges (e0, e2) a double
    // arrow along X, the Y edges (e1, e3) one along Y, the pivot a cross that carries the frame.
    static constexpr uint32_t kCornerType = 0x40;
    static constexpr uint32_t kEdgeXType = CsHnd::kDoubleX;
    static constexpr uint32_t kEdgeYType = CsHnd::kDoubleY;
    static constexpr uint32_t kPivotType = CsHnd::kPivot | CsHnd::kCross;
    // Sizes, and in mode 2 two corners, within this are "nothing yet" for the clicks (the
    // single-precision 1e-5).
    static constexpr double kClickTol = 9.999999747378752e-6;
    // The least size of a valid rectangle.
    static constexpr double kMinSize = 1e-10;

    // The construction-tool base, empty button slaves and handle holders, fixCorner -1, the tags.
    RectTool();
    // The pivot, the edges (last first), the corners (last first), the button slaves, the base.
    ~RectTool() override;
    static Cell* Create() { return NewNoted<RectTool>(); }

    // "Mode" 15, "Size" 16, "SizeZ" 17, "Corn" 18; any other name by the base's lookup.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // Only when dirty and phased: the mode rebuild, the orientation buttons, the library size
    // ("Def"), the typed sizes, the frame's move ("ToolRayBuff"); then always the base's refresh.
    void Refresh() override;

    // ---- tool ----
    // ResetRectHnd, then the base's reset.
    void Reset() override;
    // The base's move; unless a viewport button took it, ChangeActiveHnd. Always 9.
    int MouseMove(BEvent& event, Scene& scene) override;
    // "DepthType" follows depthTypeOption, "Depth" refers to the tool's own "SizeZ", and "SizeZ"
    // follows heightOption.
    void IniDepthType(Tag& depthTypeOption, Tag& heightOption) override;
    bool IsPivot() const override { return m_pivotHnd.Obj() != nullptr; }
    // An empty fixed size clears "Fix"; without "Fix" the size starts at 0; the base's click; the
    // handles rebuilt at the click; c1 active without "Fix", else the pivot.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // The base's click; in mode 2 c1 while the base edge has no length, then e2 while the height
    // is missing; then the move with the same event.
    void NextMouseClick(BEvent& event, Scene& scene) override;
    Hnd* PivotHnd() const override { return m_pivotHnd.Obj(); }

    // ---- set-up by owners ----
    // "Mode" follows modeOption and "Size" sizeOption; with buttons also the choice buttons
    // "Cent", "Corn", "Rot" (values 0, 1, 2) at columns 1, 2, 3 of row 1 of the corner group.
    void IniModeSize(Tag& modeOption, bool withButtons, Tag& sizeOption);
    // A different mode marks "Mode" dirty and stores (mode + 3) mod 3; then always the refresh.
    void ChangeMode(int mode);

    // ---- handles ----
    // fixCorner -1; the pivot, corner and edge handles deleted and their entries dropped from the
    // handle list (the others keep order).
    void ResetRectHnd();
    // When "Mode" is dirty: the tag cleaned, "Phase" 1, the handles deleted; with a tool frame the
    // mode's handle set made at the frame's origin and spread by the size.
    void RefreshMode();
    // The corners from the pivot and the size; each but the one keep holds (mode 2 places c0
    // and c1 always).
    void RefreshCornerHndsFromCenterXY(const SSlave<Hnd>& keep);
    // The edge handles from the corners; each but the one keep holds.
    void RefreshEdgeHnds(const SSlave<Hnd>& keep);
    // A typed X (Y): when its tag is dirty, cleaned; with a pivot (and for Y a size not exactly 0)
    // and a frame, the fixed corner kept in modes 1 and 2, else the centre; the handles placed.
    void RefreshX();
    void RefreshY();
    // The handles from the active one after a drag: sizes, signs, fixCorner, centre and frame.
    void ChangeActiveHnd();
    // v snapped to the nearest multiple of the step distance (half-way away from zero); a step
    // of at most 1e-10 (or not finite) leaves v.
    double toStep(double v) const;

    // ---- guides ----
    // The fixed-corner marker, the outline, the dimensions, the orientation arrows with the step
    // count, the corner buttons' positions.
    void DrawHelpers(Viewport& vp, bool outline, bool dimensions);
    // The tool's rows in an owner's panel: the group "Tool", the mode, the centre, the two sizes
    // and, with the depth, the 2D/3D switch and the height (enabled only in 3D). Defined with the
    // panels (core/tools/panel), which are built per variant.
    static void AddRectPanel(ObjPanel& panel, bool withDepth);

    // ---- what owners read ----
    // The four corners; false (points untouched) unless phased, X and Y at least 1e-10 and a frame.
    bool CalcRectangle(VectorArray<Vec3<double>, double>& points);
    // The frame spanning the rectangle and its height; false (frame untouched) as CalcRectangle.
    bool CalcTransfCS(CSys<double>& frame, bool withoutHeight);
    // The same frame in the tool plane's coordinates, from the size alone.
    void CalcTransfCSysXY(CSys<double>& frame) const;
    // The planar UV frame of the rectangle, in target's coordinates when given.
    void CalcUvCSys(PlanarUVCS<double>& uv, const st_UV_OPTIONS& options, const CSys<double>* target);

    // ---- tags ----
    // The stored mode; one outside 0..2 reads as 1.
    int ModeValue() const;
    // The size record, null while "Size" holds none.
    RectToolSize* SizeP() const;
    // The size record's values as the tool reads them (a non-finite size 0, a sign other than -1
    // +1); 0, 0, +1, +1 without a record.
    double SizeXValue() const;
    double SizeYValue() const;
    double SignXValue() const;
    double SignYValue() const;
    // The record's tag dirtied, then the value written; nothing without a record.
    void SetSizeXDirt(double v);
    void SetSizeYDirt(double v);
    void SetSignXDirt(double v);
    void SetSignYDirt(double v);
    // The "SizeZ" value (0 without one).
    double SizeZValue() const;
    RectCorn* CornP() const;
    // The integer value of the tag "OrientHV" links to; false (o untouched) while it is unlinked
    // or the linked tag holds no cell.
    bool OrientValue(int& o) const;
    // Step snapping: "Step" links to a tag whose cell holds a value other than 0.
    bool IsStepOn() const;
    // The real value "StepDist" links to; 0 while unlinked.
    double StepDistValue() const;
    // The X, Y and Z extents of the base's current shape when the library gives them; false
    // (size untouched) without a shape or when the shape is not the library's.
    bool CurShapeExtents(Vec3<double>& size);

    // The orientation buttons "%-" and "%|" on the tag "OrientHV" links to; made on first need.
    SSlave<UcsBut> m_orientButH;
    SSlave<UcsBut> m_orientButV;
    // The corner (0..3) that stays in place while the opposite side is dragged; -1 none.
    int32_t m_fixCorner = -1;
    // Owned; the handle list keeps slaves.
    SObject<CsHnd> m_cornerHnd[4];
    SObject<CsHnd> m_edgeHnd[4];
    SObject<CsHnd> m_pivotHnd;

private:
    // The typed size of one axis (0 X, 1 Y).
    void RefreshSize(int axis);
};
