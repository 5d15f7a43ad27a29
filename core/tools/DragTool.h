// The drag tool: drags points of NURBS curves and surfaces and changes the weights of their
// control points. A press picks curve control points or segments and surface control points,
// edges or iso lines under the mouse, keeps copies of the picks and puts one invisible handle at
// the picked point. Dragging moves the handle; with Shift it changes the picked weight instead and
// the handle stays on the line along which that weight moves the curve or surface point. The
// owner turns the handle's displacement (DragOffset) and value into modified geometry with the
// mesh engine's drag operations (Curs::Drag, Polys::Drag), which fill the modification lists; the
// tool then draws the affected points, their weights and the weight lines (DrawHelpers).
//
// Registered making nothing: the tool needs its snapping engine and the edited geometry.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/curves/Curs.h"
#include "core/curves/GeomPick.h"
#include "core/curves/NurbsCurve.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/scene/Hnd.h"
#include "core/tools/BTool.h"

class CSnap;
class Polys;

class DragTool : public DeclaredHCell<DragTool, BTool> {
    KALDO_CELL_KEYS(DragTool, BTool)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kDragVal = kBaseTags, kDragValType };
    // The picks of a press: curve control points and segments; surface iso lines, boundary edges
    // and control points.
    static constexpr f_PickMask kCurMask = 0x48;
    static constexpr f_PickMask kSurfMask = 0x700;
    // The answer of every press, also on empty space (the classic tools finish setting up on it).
    static constexpr int kDownAnswer = 7;

    // The BTool part, the three pointers kept, no handle, the lists empty; then the tags and Reset.
    DragTool(CSnap& snap, Curs& curs, Polys& polys);
    DragTool(const DragTool&) = delete;
    DragTool& operator=(const DragTool&) = delete;
    // The lists, the drag handle, then the BTool part.
    ~DragTool() override;

    // The pick copies and the drag handle deleted, then the BTool reset (which drops the handle's
    // dead entry). The modification lists are the owner's.
    void Reset() override;
    // out := the ground-plane frame (origin 0, X (1, 0, 0), Y (0, 0, 1), Z (0, 1, 0)); false.
    bool CalcToolCSys(CSys<double>& out) const override;
    // Whether the drag handle exists.
    bool IsPhased() const override { return m_dragHnd.Obj() != nullptr; }
    int MouseHover(BEvent&) override { return 0; }
    int MouseUp(BEvent&, Scene&) override { return 0; }
    // Curve picks, then surface picks under the mouse; a new drag handle at the best point of the
    // last kind that picked. Answers 7.
    int MouseDown(BEvent& event, Scene& scene) override;
    // The strip first; then, with an active handle, snapping, and with Shift (weight kind) the value
    // adjusted and the handle put on the weight lines of the single-point entries, else moved.
    int MouseMove(BEvent& event, Scene& scene) override;
    // Nothing without an active handle; else the moved points, their weights (withWeights) and the
    // points at the picked parameters, for curves and surfaces whose lists match their geometry. A
    // trimmed surface shows a weight only for an entry on a boundary edge that does not collapse.
    void DrawHelpers(Viewport& v, bool withWeights);

    // The active handle's travel since its press with the component along axis set to 0 (3 to 5:
    // the axis - 3; any other value keeps all three); zero without an active handle. The answer
    // lives in one buffer of the function, valid until its next call.
    const Vec3<double>& DragOffset(e_PAxis axis) const;

    // The drag handle's value ("DragVal").
    double DragVal() const;

    CSnap* m_snap;
    SObject<Hnd> m_dragHnd;
    Container<CurPick<double>> m_curPicks;
    Curs* m_curs;
    Container<ModifData<double>> m_curModif;
    // Surface picks of every family (plain and iso); Polys::Drag reads them as geometry picks.
    Container<GeomPick<double>> m_surfPicks;
    Polys* m_polys;
    Container<ModifData<double>> m_surfModif;

private:
    // A new invisible drag handle at p on "DragVal", in place of the earlier one, appended to the
    // handle list and made active; null when memory is short.
    Hnd* MakeDragHnd(const Vec3<double>& p);
    // The handle put on the line from a to b (a itself for a point line).
    static void ProjectOnLine(Vec3<double>& h, const Vec3<double>& a, const Vec3<double>& b);
};
