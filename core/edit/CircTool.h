// The circle tool: the construction tool with which the user lays out a circle or an ellipse in
// the tool plane, by its centre and a point on it (mode 0, radius), the two ends of a diameter
// (1), three points on it (2) or its centre and the ends of its two radii (3, elliptic). Owners
// (the cylinder, sphere and roof objects, the circle cut, the classic tools) bind its mode and
// depth to their options, read "Mode", the radii of "Size" and "SizeZ" back, and draw its guides
// with DrawHelpers.
//
// The tool owns its six handles (the handle list keeps slaves). The mode rebuild creates the
// mode's set at the tool origin; the three-point mode adds its second and third point with the
// second and third press.
//
// Invariants: the mode read is 0..3 (a stored value outside reads as 0); a radius that is not
// finite reads as 0; a centre computed from three points is always finite (points closer to a
// line than 1e-10 of their spread count as collinear).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/CSys.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/options/OptionCells.h"
#include "core/tools/CsHnd.h"
#include "core/tools/CsTool.h"

#include <new>

class BEvent;
class ObjPanel;
class Scene;
class Viewport;

class CircTool : public DeclaredHCell<CircTool, CsTool> {
    KALDO_CELL_KEYS(CircTool, CsTool)
    KALDO_DECLARE_TAGS(3)
    KALDO_DECLARE_LEGACY_TAGS(4)
public:
    enum : int { kMode = kBaseTags, kSize, kSizeZ };
    // The construction modes, the values of "Mode".
    enum : int { kModeRadius = 0, kModeDiameter = 1, kMode3Pnt = 2, kModeElliptic = 3, kModeCount = 4 };
    // The handles' pick priorities and CsHnd types.
    static constexpr int kMaxPriority = 2147483647;
    static constexpr uint32_t kCentreType = CsHnd::kPivot | CsHnd::kCross;
    static constexpr uint32_t kBType = CsHnd::kDoubleX;
    // Two positions this close in every coordinate coincide (the single-precision 1e-5).
    static constexpr double kTol = 9.999999747378752e-6;
    // A fixed radius below this fixes nothing.
    static constexpr double kMinRadius = 1e-10;
    // Three points whose |D| is at most this times |a| |d| lie on a line.
    static constexpr double kCollinear = 1e-10;

    // The construction-tool base, the six holders empty, the tags; "Size" follows the options
    // tree's "CircSize".
    CircTool();
    // The handles of the six holders, the third point first and the centre last, then the base.
    ~CircTool() override;
    static Cell* Create() { return NewNoted<CircTool>(); }

    // "SizeZ" 17, "Size" 16, "Mode" 15; any other name by the base's lookup.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty and phased: the mode, radius A and radius B refreshes, then a changed tool ray
    // puts the centre at the stored frame's origin and places the radii again; then the base's.
    void Refresh() override;
    // Index 0 ("But2d") is the base's; 1 to 3 the old top-level radii.
    void AllocLegacyTag(int index, SObject<LegacyTag>& holder) override;

    // ---- tool ----
    // ResetHnds, then the base's reset.
    void Reset() override;
    // The base's move; unless a button took it, ChangeActiveHnd. Always 9.
    int MouseMove(BEvent& event, Scene& scene) override;
    // "SizeZ" follows depth, "DepthType" follows depthType; the base's "Depth" links to "SizeZ".
    void IniDepthType(Tag& depthType, Tag& depth) override;
    bool IsPivot() const override { return m_centreHnd.Obj() != nullptr; }
    // Without a usable "Fix" both radii start at 0; the base's click; "Phase" 1 and the mode's
    // handles at the click; under "Fix" the centre active.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // The base's click, "Phase" + 1, the handle the mode's sequence asks for active; the move.
    void NextMouseClick(BEvent& event, Scene& scene) override;
    Hnd* PivotHnd() const override { return m_centreHnd.Obj(); }

    // ---- set-up by owners ----
    // "Mode" follows modeOption; with buttons also the choice buttons "Rad", "Diam", "3pnt",
    // "Elps" (values 0 to 3) at columns 0 to 3 of row 1 of the first button group.
    void IniMode(Tag& modeOption, bool withButtons);
    // A different mode marks "Mode" dirty, stores it wrapped into 0..3, gives an empty radius B
    // radius A's value and dirties the tool with its cells; then always the refresh.
    void ChangeMode(int mode);
    // The value dirtied and set; nothing moves until a refresh.
    void ChangeRadiusA(double r) { SetRadiusADirt(r); }
    void ChangeRadiusB(double r) { SetRadiusBDirt(r); }
    void ChangeRadiusC(double r) { SetSizeZDirt(r); }
    // Radius B's value while phased in elliptic mode; null otherwise.
    double* RadiusB_MP();
    // "SizeZ"'s value while phased, in 3D, with "Depth" linked to a value other than 0; null
    // otherwise.
    double* RadiusC_MP();

    // ---- handles ----
    // The six handles deleted, their entries dropped from the handle list.
    void ResetHnds();
    // When "Mode" is dirty: the mode's handle set at the frame origin, its active handle, then
    // both radii placed.
    void RefreshMode();
    // When radius A is dirty: the mode's handles at distance A from the centre.
    void RefreshRadiusA();
    // When radius B is dirty: RefreshBHnd.
    void RefreshRadiusB();
    // The B handle (position and press position) at O + B unit(Y) of the tool frame.
    void RefreshBHnd();
    // The centre at the midpoint of the diameter's ends; the tool origin follows.
    void RefreshDiamCenter();
    // The centre from the three-point handles present (source: the table); the tool origin
    // follows a new centre.
    void Refresh3PntCenter();
    // The circle after the active handle moved.
    void ChangeActiveHnd();
    // The validator: only the mode's slots hold handles, the centre with any other, every position
    // finite. Asserted after each refresh of a dirty, phased tool.
    bool IsValidHnds() const;

    // ---- guides ----
    // The guide lines, the preview circle or ellipse and the distances (the owner calls it).
    void DrawHelpers(Viewport& vpt, bool drawCurve, bool drawDistance);
    // The tool's rows in an owner's panel: the group "Tool", the mode, the centre, radius A,
    // radius B (enabled only in elliptic mode) and, with the depth, the 2D/3D switch and the
    // depth (enabled only in 3D). Defined with the panels (core/edit/panel), built per variant.
    static void AddCircPanel(ObjPanel& panel, bool withDepth);

    // ---- tags ----
    // The stored mode; one outside 0..3 reads as 0.
    int ModeValue() const;
    // The size record, null while "Size" holds none.
    CircToolSize* SizeP() const;
    // The radii and "SizeZ" as the tool reads them: not finite, or missing, 0.
    double RadiusAValue() const;
    double RadiusBValue() const;
    double SizeZValue() const;
    // The tag dirtied, then the value written; nothing without the cell.
    void SetRadiusADirt(double r);
    void SetRadiusBDirt(double r);
    void SetSizeZDirt(double z);

    // Owned; the handle list keeps slaves.
    SObject<CsHnd> m_centreHnd;
    SObject<CsHnd> m_radiusHnd;
    SObject<CsHnd> m_bHnd;
    SObject<CsHnd> m_firstHnd;
    SObject<CsHnd> m_secondHnd;
    SObject<CsHnd> m_thirdHnd;

private:
    // A new handle at p appended to the handle list and made active (the three-point presses).
    void AddPointHnd(SObject<CsHnd>& slot, const Vec3<double>& p);
};
