// The angle tool: three presses draw an angle in the work plane. The first places the centre, the
// second the radius arm, the third the angle arm; in mode 2 an inner radius (a fraction of the
// radius, "Scale") gets a handle of its own, and with a linked count the arm is divided into equal
// segments whose first one ends at the segment handle. Owners (the rotate utility, the radial clone
// and spiral stair objects, the LightWave classic tools) read the result from the tool frame: its
// origin is the centre, X points along the radius arm and the angle turns anticlockwise about Z.
//
// Handles and tags agree both ways: a drag writes "Radius", "Angle", "AngleSeg" or "Scale", a
// refresh places the handles from typed values with the frame the tool has stored. "Angle" is
// continued across turns, not wrapped; with a count n of 2 or more "Angle" = (n - 1) x "AngleSeg".
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/tools/CsHnd.h"
#include "core/tools/CsTool.h"

#include <new>

class BEvent;
class Scene;
class Tag;
class Viewport;

class AngleTool : public DeclaredHCell<AngleTool, CsTool> {
    KALDO_CELL_KEYS(AngleTool, CsTool)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kMode = kBaseTags, kRadius, kAngle, kAngleSeg, kScale, kSegCount };
    // Mode 2 adds the scale handle; 0 and 1 behave alike here.
    enum : int { kModeScale = 2 };
    // The handles' pick priorities and frame-handle flags.
    enum : int { kCentreKind = 1, kRadiusKind = 2, kAngleKind = 3, kScaleKind = 3, kSegKind = 2 };
    static constexpr uint32_t kCentreFlags = CsHnd::kPivot | CsHnd::kCross;
    static constexpr uint32_t kRadiusFlags = CsHnd::kDirEnd;
    static constexpr uint32_t kAngleFlags = 0;
    static constexpr uint32_t kScaleFlags = CsHnd::kLineY;
    static constexpr uint32_t kSegFlags = 0;
    // The grip tolerance of the third press when the event has no viewport (1 % of a pixel).
    static constexpr double kNoViewportTol = 1.5873015873015873e-06;
    // A step or a radius at most this is nothing to snap by.
    static constexpr double kZeroLen = 1e-10;

    // The construction-tool base, five empty handle slots, the tags (all 0, "SegCount" unlinked).
    AngleTool();
    ~AngleTool() override;
    static Cell* Create() { return NewNoted<AngleTool>(); }

    // "Mode" to "SegCount" give 15 to 20; any other name goes to CsTool's lookup.
    static int StatTagFind(const char* name);

    // ---- cell and tool ----
    // When dirty and phased: the radius, angle, segment and scale refreshes of the dirty tags; then,
    // in every case, the base's refresh.
    void Refresh() override;
    // ResetAngHnd, then the base's reset ("Phase" 0).
    void Reset() override;
    bool IsPivot() const override { return m_centreHnd.Obj() != nullptr; }
    Hnd* PivotHnd() const override { return m_centreHnd.Obj(); }
    // "Radius" and "Angle" 0 (dirtied), the base's first click, the centre at the snapped point,
    // "Phase" 1 with the centre active.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // The base's further click; at "Phase" 1 the radius arm, at "Phase" 2 the angle arm once the
    // radius has left the centre; then MouseMove.
    void NextMouseClick(BEvent& event, Scene& scene) override;
    // The base's move; unless the strip took it, the active handle's value. Answers 9.
    int MouseMove(BEvent& event, Scene& scene) override;

    // ---- owners ----
    // "Radius" dirtied and set to r (meters), "Angle" and "Scale" dirtied: the next refresh moves
    // both arms and the inner radius's handle.
    void ChangeRadius(double r);
    // "SegCount" linked to tag (a previous link with a value released first).
    void SetSegCount(Tag& tag);
    // The count label, the arms, and by the flags the radius distance and the angle mark.
    void DrawHelpers(Viewport& v, bool drawDistance, bool drawAngle);

    // ---- handles ----
    // Deletes the centre, radius, angle, scale and segment handles and empties the handle list.
    void ResetAngHnd();
    // The parts of Refresh; each places handles with the stored tool frame.
    void RefreshRadius();
    void RefreshAngle();
    void RefreshAngleSeg();
    void RefreshScale();

    // The angle snapped to whole steps of arc length at the middle radius m (halfway between the
    // inner and the outer radius), a half going away from zero; false, angle unchanged, unless the
    // "Step" link holds a non-zero value and "StepDist" and m are above kZeroLen.
    bool SnapAngle(double& angle) const;
    // The count of steps the label shows: that of the snapping for "Angle"; false when none.
    bool StepCount(int& out) const;

    // ---- tags ----
    int ModeValue() const;
    double RadiusValue() const;
    double AngleValue() const;
    double AngleSegValue() const;
    double ScaleValue() const;
    // The linked count n; false unless "SegCount" links to a tag with a value cell.
    bool SegCountValue(int& out) const;
    // The segment rule holds: a linked count of 2 or more.
    bool HasSegRule() const;

    // Owned; the handle list keeps slaves.
    SObject<CsHnd> m_centreHnd;
    SObject<CsHnd> m_radiusHnd;
    SObject<CsHnd> m_angleHnd;
    SObject<CsHnd> m_scaleHnd;
    SObject<CsHnd> m_segHnd;

private:
    // A frame handle of this tool at p into slot and the handle list; null when memory is short.
    CsHnd* NewHnd(SObject<CsHnd>& slot, const Vec3<double>& p, int kind, uint32_t flags);
    // The step and m of the snapping; false when it does not apply.
    bool StepFrame(double& step, double& m) const;
    // arc as a whole number of steps (k clamped to the 32-bit range while still a double).
    static double SnapArc(double arc, double step);
    void SetDbl(int position, double v, bool dirty);
};
