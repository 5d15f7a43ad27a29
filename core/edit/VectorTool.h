// The vector tool: two clicks draw a vector in the viewport (the first places the pivot, the
// second the direction handle), which can then be dragged or typed. By its mode it adds a scale
// handle sliding along the vector or a centre handle at its midpoint. Owners (the transform and
// cut utilities, objects, the LightWave classic tools) read the offset vector, "Dist", "Scale" and
// "ScaleDist", choose the mode, and draw its guides with DrawHelpers.
//
// The tool frame has its origin at the pivot and, once a direction exists, its X axis towards the
// direction handle as seen in the work plane. Handles and tags are kept in agreement both ways:
// a drag writes the derived values, a refresh places the handles from typed values.
//
// Handle class, decided at each creation: with the UCS on (the snap options' "Mode" 1 or 2) every
// new handle is a frame handle (CsHnd) of the tool with its flags; otherwise a plain Hnd of the
// same kind without flags. Each handle is placed by its own class (a CsHnd along the stored
// frame's X, a plain Hnd along the unit vector from the pivot to the direction handle), even when
// the option changed between two creations.
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/tools/CsTool.h"

#include <new>

class BEvent;
class Scene;
class Viewport;

// The vector tool's mode: 0 point, 1 vector, 2 distance, 3 scale, 4 centre; -1 before a value.
KALDO_ENUM_CELL(ec_TVecMode, 5)

class VectorTool : public DeclaredHCell<VectorTool, CsTool> {
    KALDO_CELL_KEYS(VectorTool, CsTool)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kMode = kBaseTags, kDist, kScale, kScaleDist };
    enum : int { kModePoint, kModeVector, kModeDistance, kModeScale, kModeCentre, kModeCount };
    // The handles' kinds (their pick priorities) and frame-handle flags.
    enum : int { kPivotKind = 1, kDirKind = 2, kScaleKind = 3, kCentreKind = 3 };
    static constexpr uint32_t kScaleFlags = CsHnd::kLineY;
    static constexpr uint32_t kCentreFlags = CsHnd::kPivot | CsHnd::kCross;
    // A distance at most this is no length to divide by.
    static constexpr double kZeroDist = 1e-10;

    // The construction-tool base, four empty handle holders, the tags ("Mode" 1, "Dist" 0,
    // "Scale" 1.0, "ScaleDist" 0).
    VectorTool();
    ~VectorTool() override;
    static Cell* Create() { return NewNoted<VectorTool>(); }

    // "Mode", "Dist", "Scale", "ScaleDist" give 15 to 18; any other name goes to CsTool's lookup.
    static int StatTagFind(const char* name);

    // ---- cell and tool ----
    // When dirty and phased: RefreshMode, RefreshDist, RefreshScale, and with a changed tool ray
    // and a centre handle every placement; then, in every case, the base's refresh.
    void Refresh() override;
    // ResetHnds, then the base's reset ("Phase" 0).
    void Reset() override;
    bool IsPivot() const override { return m_pivotHnd.Obj() != nullptr; }
    Hnd* PivotHnd() const override { return m_pivotHnd.Obj(); }
    // "Dist" 0, "Scale" 1.0, "ScaleDist" 0 (each dirtied), the base's first click, "Phase" 1,
    // the pivot at the snapped point, active.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // The base's further click; at "Phase" 1 the second click ("Phase" 2, the mode's handles at
    // the snapped point); the scale handle active when no handle is; then MouseMove.
    void NextMouseClick(BEvent& event, Scene& scene) override;
    // The base's move; unless the strip took it, ChangeActiveHnd. Answers 9.
    int MouseMove(BEvent& event, Scene& scene) override;

    // ---- handles ----
    // Deletes the four handles and drops their entries from the handle list.
    void ResetHnds();
    // Creates at p the handles that "Phase" and "Mode" call for (source: the five steps).
    void IniHnds(const Vec3<double>& p);
    // Applies a drag of the active handle; nothing without one.
    void ChangeActiveHnd();
    // Moves one handle to v and brings the rest into agreement; also for owners setting the
    // vector directly. Each does nothing without its handle(s).
    void ChangePivotHnd(const Vec3<double>& v);
    void ChangeDirHnd(const Vec3<double>& v);
    void ChangeCentHnd(const Vec3<double>& v);
    // "Dist" dirtied and set to d; the next refresh moves the handles.
    void ChangeDist(double d);
    // Switches to ((m % 5) + 5) % 5 unless m is the current mode; "Phase" 2 and the handles of the
    // new mode rebuilt at the frame's origin. False when m is the current mode.
    bool ChangeMode(int m);
    // Swaps pivot and direction handle.
    void FlipOrientation();

    // ---- placements from the tags ----
    void RefreshPivotHnd();
    void RefreshDirHnd();
    void RefreshCenterHnd();
    void RefreshScaleHnd();
    // The parts of Refresh.
    void RefreshMode();
    void RefreshDist();
    void RefreshScale();

    // ---- results (function-local statics, overwritten by the next call) ----
    // The direction handle minus the pivot; the zero vector unless both exist.
    const Vec3<double>& CalcOffsetVec() const;
    // The offset vector, or null unless both handles exist and "Dist" is above 0.
    const Vec3<double>* CalcOffsetVecMP() const;
    // "Dist" x "Scale" while the scale handle exists, else null.
    const double* CalcScaleDistMP() const;
    // The scale handle's parameter on the line from the pivot through the direction handle (0 at
    // the pivot, 1 at the direction handle); 0 without the three handles.
    double CalcScale() const;

    // The value cells of "Dist", "Scale" and "ScaleDist" for writing, after every clean cell linked
    // to the tag has been dirtied (dead links dropped); null without the tag.
    DblCell* DistDirtSynap();
    DblCell* ScaleDirtSynap();
    DblCell* ScaleDistDirtSynap();

    // The mode's guides and, with labels, the distances (source).
    void DrawHelpers(Viewport& v, bool labels);

    // ---- tags ----
    int ModeValue() const;
    double DistValue() const;
    double ScaleValue() const;
    double ScaleDistValue() const;

    SObject<Hnd> m_pivotHnd;
    SObject<Hnd> m_dirHnd;
    SObject<Hnd> m_scaleHnd;
    SObject<Hnd> m_centHnd;

    // The UCS is on (the snap options' "Mode" 1 or 2): new handles are frame handles.
    static bool UsesCsHnds();

private:
    // A new handle of the class the snap option gives, at p, into slot and the handle list; null
    // when memory is short.
    Hnd* NewHnd(SObject<Hnd>& slot, const Vec3<double>& p, int kind, uint32_t flags);
    // The unit vector from the pivot to the direction handle; the stored frame's X axis when they
    // coincide (the zero vector without a frame).
    Vec3<double> DirUnit() const;
    // Where a handle of h's class goes at distance d along the vector; false when it has no place.
    bool PlaceAlong(const Hnd& h, double d, Vec3<double>& out) const;
    // "ScaleDist" set to "Scale" x "Dist" after a change of "Dist".
    void FollowDist();
    void SetDbl(int position, double v, bool dirty);
};
