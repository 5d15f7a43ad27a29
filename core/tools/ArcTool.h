// The arc tool: the construction tool with which the user lays out a circular arc (or a full
// circle) in the tool plane, through three points (mode 0), from its two ends and their tangents
// (mode 1) or from its centre, a start and a sweep (mode 2). Arc stairs and sections, the arc cut
// utility and the classic arc tools own one, bind its mode to their options and read the radius
// and angle back from "Size" (IsValidArc says whether there is an arc).
//
// Geometry, with the tool frame origin O (the centre), its unit axes x, y, z, radius R, sweep A
// (anticlockwise positive about z): start = O + R·x, the end the start turned by A, the middle
// point the start turned by A/2.
//
// The tool owns its handles (the handle list keeps slaves); it holds them from the first mode
// rebuild that finds a tool frame until Reset or the next rebuild.
//
// Invariants: the mode read is 0..2 (a stored value outside reads as 0); a radius or angle that
// is not finite reads as 0 (ModeValue, RadiusValue, AngleValue).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/CSys.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/tools/ArcToolSize.h"
#include "core/tools/CsHnd.h"
#include "core/tools/CsTool.h"

#include <new>

class BEvent;
class ObjPanel;
class Scene;
class Viewport;

// The apex of an arc whose tangent at a lies along b - a (C_AC) or a - b (C_CA) and which passes
// through c: the point on that ray as far from a as from c. False (out untouched) when two of the
// points are equal or the ray is perpendicular to a - c (|cos| below 1e-9: no apex).
bool completeIsoscelesTriangleC_AC(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c,
                                   Vec3<double>& out);
bool completeIsoscelesTriangleC_CA(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c,
                                   Vec3<double>& out);

class ArcTool : public DeclaredHCell<ArcTool, CsTool> {
    KALDO_CELL_KEYS(ArcTool, CsTool)
    KALDO_DECLARE_TAGS(2)
    KALDO_DECLARE_LEGACY_TAGS(5)
public:
    enum : int { kMode = kBaseTags, kSize };
    // The layouts, the values of "Mode".
    enum : int { kMode3Pnt = 0, kModeTangent = 1, kModeAngle = 2, kModeCount = 3 };
    // The pivot's CsHnd type: a cross that carries the frame.
    static constexpr uint32_t kCentreType = CsHnd::kPivot | CsHnd::kCross;
    // Radius and angle above this make an arc; two handles this close in every coordinate are the
    // same point for the clicks and the centre (the single-precision 1e-5).
    static constexpr double kTol = 9.999999747378752e-6;
    // A fixed radius below this fixes nothing.
    static constexpr double kMinRadius = 1e-10;
    // Tangents closer than this angle are parallel: a half circle.
    static constexpr double kParallel = 0.001;
    // The step-count label's offset from the middle handle, in pixels.
    static constexpr double kStepLabelOffset = 14.0;

    // The construction-tool base, the eight holders empty, the tags; "Size" follows the options
    // tree's "ArcSize".
    ArcTool();
    // The handles of the eight holders, last holder first, then the base.
    ~ArcTool() override;
    static Cell* Create() { return NewNoted<ArcTool>(); }

    // "Size" 16, "Mode" 15; any other name by the base's lookup.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty and phased: RefreshMode, RefreshRadius, RefreshAngle; then always the base's.
    void Refresh() override;
    // Index 0 ("But2d") is the base's; 1 to 4 the size record's old top-level tags.
    void AllocLegacyTag(int index, SObject<LegacyTag>& holder) override;

    // ---- tool ----
    // ResetArcHnd, then the base's reset.
    void Reset() override;
    // The base's move; unless a viewport button took it, ChangeActiveHnd. Always 9.
    int MouseMove(BEvent& event, Scene& scene) override;
    bool IsPivot() const override { return m_centreHnd.Obj() != nullptr; }
    // Without a usable "Fix" the size starts at 0; the base's click; the mode's handles rebuilt at
    // the click; under "Fix" the centre active.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // The base's click; while "Phase" is 1 the click places the mode's next handle; then the move.
    void NextMouseClick(BEvent& event, Scene& scene) override;
    Hnd* PivotHnd() const override { return m_centreHnd.Obj(); }

    // ---- set-up by owners ----
    // "Mode" follows modeOption; with buttons also the choice buttons "3pnt", "tan", "angle"
    // (values 0, 1, 2) at columns 1, 2, 3 of row 1 of the first button group.
    void IniMode(Tag& modeOption, bool withButtons);
    // A different mode marks "Mode" dirty, stores (mode + 3) mod 3 and dirties the tool with its
    // cells; then always the refresh.
    void ChangeMode(int mode);
    // "Radius" dirtied and set; nothing moves until a refresh.
    void ChangeRadius(double r);
    // Phased, R above kTol and |A| above kTol.
    bool IsValidArc() const;

    // ---- handles ----
    // The eight handles deleted in holder order, their entries dropped from the handle list.
    void ResetArcHnd();
    // When "Mode" is dirty: the mode's handle set at the frame origin (see the source's table).
    void RefreshMode();
    // When phased and "Radius" is dirty: start, middle and end placed at distance R.
    void RefreshRadius();
    // When phased and "Angle" is dirty: middle and end turned by A/2 and A; in mode 1 the
    // tangent handles.
    void RefreshAngle();
    // The tangent handles from the ends and the frame: a third of the chord along the tangents.
    void RefreshTangents();
    // The tangent handles but moved around the apex; dir, when given, gets the bisector from the
    // centre towards the middle of the arc.
    void RefreshTangents(const SObject<CsHnd>& moved, const Vec3<double>& apex, Vec3<double>* dir);
    // The arc after the active handle moved; last the frame to the centre, x towards the start.
    void ChangeActiveHnd();
    // The centre handle from the others (apex: read in mode 1); disabled where no centre is
    // defined (coincident points, collinear points, W = 0), R and A kept.
    void CenterFromHandles(const Vec3<double>& apex);
    // The signed sweep from start through mid to end about centre, in the work UCS's sense.
    double AngleFrom3Pnt(const Vec3<double>& centre, const Vec3<double>& start, const Vec3<double>& mid,
                         const Vec3<double>& end) const;

    // ---- guides ----
    // The construction lines, the preview arc and the dimensions (the owner calls it).
    void DrawHelpers(Viewport& vpt, bool drawArc, bool drawDistance, bool drawAngle);
    // The tool's rows in an owner's panel: the group "Tool", the mode, the centre, the radius, the
    // angle and, with the depth, the 2D/3D switch and the depth (enabled only in 3D). Defined
    // with the panels (core/tools/panel), which are built per variant.
    static void AddArcPanel(ObjPanel& panel, bool withDepth);

    // ---- tags ----
    // The stored mode; one outside 0..2 reads as 0.
    int ModeValue() const;
    // The size record, null while "Size" holds none.
    ArcToolSize* SizeP() const;
    // "Radius" and "Angle" as the tool reads them: not finite, or without a record, 0.
    double RadiusValue() const;
    double AngleValue() const;
    // The record's tag dirtied, then the value written; nothing without a record.
    void SetRadiusDirt(double r);
    void SetAngleDirt(double a);
    // Step snapping: "Step" links to a tag whose cell holds a value other than 0.
    bool IsStepOn() const;
    // The real value "StepDist" links to; 0 while unlinked.
    double StepDistValue() const;

    // Owned; the handle list keeps slaves.
    SObject<CsHnd> m_centreHnd;
    SObject<CsHnd> m_startHnd;
    SObject<CsHnd> m_endHnd;
    SObject<CsHnd> m_midHnd;
    SObject<CsHnd> m_startBackHnd;
    SObject<CsHnd> m_startFwdHnd;
    SObject<CsHnd> m_endFwdHnd;
    SObject<CsHnd> m_endBackHnd;
};
