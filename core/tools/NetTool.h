// The chain tool: the construction tool that draws an ordered chain of points (a polyline) in the
// work UCS and hands it to whatever is built along a path. Chain mode ("Mode" 1) draws a band of
// "Width" on the "Side" of the line (walls, fences, line stairs and roofs); line mode (0) a plain
// polyline (lines, pipes, polygons, line clones and cuts).
//
// The chain points ("Points", positions in the work UCS) are what is stored; the point handles,
// one per point in the same order, are rebuilt from them whenever their number changes. Besides
// them the tool may keep a width handle (while "SideOpt" and "WidthOpt" are bound) and four
// tangent handles (t0, t1 at the first point, t2, t3 at the last). Every point handle carries the
// constraint its neighbours give it (open: ray ends and chain interiors; closed: chains).
//
// The refresh keeps handles, buttons and read-backs in line with the tags; the owner reads what
// was drawn through the exports at build time.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/curves/BKnot.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/tools/CsHnd.h"
#include "core/tools/CsTool.h"
#include "core/tools/UcsBut.h"

#include <new>

class BEvent;
class ContNetPnt;
class NetPnt;
class ObjPanel;
class Scene;
class Tag;
class ValType;
class Viewport;

class NetTool : public DeclaredHCell<NetTool, CsTool> {
    KALDO_CELL_KEYS(NetTool, CsTool)
    KALDO_DECLARE_TAGS(17)
public:
    enum : int {
        kMode = kBaseTags,
        kSide,
        kWidth,
        kLocked,
        kStart,
        kEnd,
        kTangent,
        kDist,
        kAngle,
        kPoints,
        kPointI,
        kPoint,
        kSingleAll,
        kToolValType,
        kSideOpt,
        kWidthOpt,
        kPlatform
    };
    // The first and last points' "Pos" closer than this on every axis make the chain lockable.
    static constexpr double kLockTol = 1e-10;
    // 2D directions of this length or less count as zero (AngleLast, ChangeAngle).
    static constexpr double kZero2D = 1e-10;
    // The tangent handles sit at this fraction of the end segments.
    static constexpr double kTangentFrac = 0.3;

    // The base tool, the 17 tags with their initial values, the "Point" cell linked to the tool.
    NetTool();
    ~NetTool() override;
    static Cell* Create() { return NewNoted<NetTool>(); }

    // "Platform" 31 down to "Mode" 15, then the base tool's names; any other name -1.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty and phased: points, distance and angle edits, locking and buttons, read-backs,
    // the origin handle, the width and tangent handles; then the base tool's refresh.
    void Refresh() override;
    // NetTool_DeleteLast runs DeleteLast, NetTool_Close runs Close; any other cell the HCell way.
    SSlave<Cell> Processing(const Cell& c) override;
    // "ToolValType" down to "Mode" to their initial values (the external tags keep their
    // bindings), then the base tool's defaults.
    void DefaultTags() override;

    // ---- tool ----
    // "Points" emptied (not dirtied), ResetHandles, then the base tool's reset.
    void Reset() override;
    // Steps in the source; answers 9 in every case.
    int MouseMove(BEvent& event, Scene& scene) override;
    // The base tool's ray shift, and every point's "Pos" and the "Point" cell's shifted by -d, so
    // the chain keeps its world place.
    void WorkUcsOriginModif(const Vec2<double>& d) override;
    bool IsPivot() const override { return m_pntHnds.Count() > 0; }
    // The base's first click, "Phase" 1, "Locked" 0, the first point at the snapped point.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // A hit handle becomes the current point; otherwise a point is appended at the snapped point.
    void NextMouseClick(BEvent& event, Scene& scene) override;
    // The first point handle; null without one.
    Hnd* PivotHnd() const override { return m_pntHnds.Count() > 0 ? const_cast<Hnd*>(m_pntHnds[0]) : nullptr; }

    // ---- set-up (owners, once) ----
    // "Mode" := m (not dirtied), the hidden lock button "LCK" on "Locked", then Reset; a tool that
    // already holds points (read from a stream) keeps them and its phase, only its handles dropped.
    void IniMode(int m);
    // The "TAN" button on "Tangent" at (2, 2).
    void IniTangent();
    // The "start" and "end" buttons on "Start" (1, 1) and "End" (1, 2).
    void IniStartEnd();
    // SetSideOpt, SetWidthOpt, and the tool's "Side" and "Width" following them.
    void IniWidth(Tag& side, Tag& width);
    // Each external tag released from a current binding, then bound to the given tag.
    void SetSideOpt(Tag& tag);
    void SetWidthOpt(Tag& tag);
    void SetPlatform(Tag& tag);
    // The choice buttons "left" (0), "cent" (2), "right" (1) on t at (1, 1), (1, 2), (1, 3);
    // answers the last (empty when it could not be stored).
    SSlave<UcsBut> IniLeftCentRight(Tag& t);

    // ---- editing ----
    // The "Point" cell's "Pos" := world in the work UCS; with addPoint a new point copied from it;
    // a new point handle at world with its constraints; "PointI" := the new last index.
    void Add(const Vec3<double>& world, bool addPoint);
    // A closed chain only opens; otherwise the last point and its handle go.
    void DeleteLast();
    // Phased, more than 2 point handles and open: "Locked" := 1 (no point removed).
    void Close();
    // Closed: opens; open: closes only when lockable.
    void LockUnLock();
    // "PointI" := i when i names a point handle; otherwise nothing.
    void ChangeIndex(int i);
    // The current point and its handle to world, when the active handle is point handle "PointI";
    // the tool dirtied in any case.
    void ChangePos(const Vec3<double>& world);
    // The last point at distance x from the previous one along the last segment.
    void ChangeDistance(double x);
    // The angle at the last-but-one point := a, clamped to [0, pi], the side of the previous
    // segment kept (through the "Point" cell; the refresh moves the point).
    void ChangeAngle(double a);
    // Point handles, tangent handles and the width handle deleted; the handle list compacted.
    void ResetHandles();

    // ---- queries ----
    // Phased, at least 3 point handles, the last point's "Pos" on the first's within kLockTol.
    bool IsLockable() const;
    // Phased, at least 2 point handles, the last one active.
    bool IsLastDist() const;
    // Phased, at least 3 point handles, the last one active and a CsHnd.
    bool IsLastAngle() const;
    // The distance of the last two point handles (world).
    double DistanceLast() const;
    // The angle at the last-but-one point in the work-UCS plane, 0 to pi; -1 for a zero segment.
    double AngleLast() const;
    // The active handle's position among the point handles; -1 for none.
    int CalcChainI() const;
    // The number of steps of the last segment ("StepDist", "StepOffset"); 0 without a step.
    int CalcLastSegStepCount() const;
    // The last segment's length snapped to offset + a whole number of steps (halves away from
    // zero); the length itself without a step.
    double CalcLastSegSnapDist() const;
    // Whether step snapping may move the last point (source).
    bool IsSnapStepPossible() const;
    // The invariants the refresh keeps: one point handle per point, in order, each at the world
    // image of its point's "Pos" (within 1e-9 of its size); the constraints of the chain's kind
    // ("Locked"); no or four tangent handles.
    bool IsChainValid() const;
    // Program-wide values for the numeric panels: null when the value does not apply.
    const double* DistanceMP() const;
    const double* AngleMP() const;
    const int* ChainI_MP() const;

    // ---- interaction ----
    void RefreshPoints();
    void RefreshDistAngle();
    void RefreshLockStartEnd();
    void RefreshWidthHnd();
    void RefreshTangentHnds();
    // The line-clone owner's pick of an existing curve as the chain; kind := 0 line, 1 curve.
    bool FirstMousePick(Scene& scene, Tag& kind);

    // ---- drawing and exports ----
    // The construction aids selected by the flags (the handles are drawn by the base tool).
    void DrawHelpers(Viewport& v, bool adjust, bool distances, bool angles, bool values, bool indices, bool lines);
    // Appends the chain rows to an owner's panel whose roots hold the tool and the options tree.
    // Defined by the per-variant tools panel module.
    static void AddChainPanel(ObjPanel& panel);
    // World coordinates; end directions t1 - t0, t3 - t2. unused: never read.
    bool ExportChain(VectorArray<Vec3<double>, double>& points, DynamicArray<double>* values,
                     VectorArray<Vec3<double>, double>* unused, VectorArray<Vec3<double>, double>* ends) const;
    // Tool coordinates; end directions as vectors in the tool frame.
    bool ExportChainCS(VectorArray<Vec3<double>, double>& points, DynamicArray<double>* values,
                       VectorArray<Vec3<double>, double>* unused, VectorArray<Vec3<double>, double>* ends) const;
    // Tool coordinates (fourth component 0); ends := unit(t1 - t0), unit(t2 - t3) in work-UCS axes.
    bool ExportChainCS(VectorArray<Vec4<double>, double>& points,
                       SObject<VectorArray<Vec3<double>, double>>& ends) const;
    // World coordinates, each point moved by offset along its handle's normal; with a non-zero
    // offset and withEnds an open chain also gets its exact end points.
    bool ExportChainOffset(VectorArray<Vec3<double>, double>& points, DynamicArray<double>& values,
                           VectorArray<Vec3<double>, double>& normals, double offset, bool withEnds) const;
    // As ExportChainOffset in tool coordinates; a zero normal counts as (0, 0, 1).
    bool ExportChainOffsetCS(VectorArray<Vec3<double>, double>& points, DynamicArray<double>& values,
                             VectorArray<Vec3<double>, double>& normals, double offset, bool withEnds) const;

    // ---- tags ----
    int ModeValue() const;
    int SideValue() const;
    int LockedValue() const;
    double WidthValue() const;
    ContNetPnt* PointsP() const;
    NetPnt* PointP() const;
    ValType* ValTypeP() const;
    int PointCount() const;
    // The dependants of the tag dirtied (dead links dropped); the tag's cell for writing.
    Cell* PointsDirtSynap() { return DirtSynap(kPoints); }
    Cell* PointIDirtSynap() { return DirtSynap(kPointI); }
    Cell* PointDirtSynap() { return DirtSynap(kPoint); }
    Cell* DistDirtSynap() { return DirtSynap(kDist); }
    Cell* AngleDirtSynap() { return DirtSynap(kAngle); }
    Cell* StartDirtSynap() { return DirtSynap(kStart); }
    Cell* EndDirtSynap() { return DirtSynap(kEnd); }

    // ---- fields ----
    SSlave<UcsBut> m_lockBut;
    SSlave<UcsBut> m_startBut;
    SSlave<UcsBut> m_endBut;
    SSlave<UcsBut> m_tangentBut;
    // One per point, in order (owned; the handle list keeps slaves).
    Container<Hnd> m_pntHnds;
    // Empty or exactly four: t0, t1 at the first point, t2, t3 at the last (owned).
    Container<CsHnd> m_tanHnds;
    SObject<CsHnd> m_widthHnd;
    // Set when the chain was taken from a picked curve.
    SObject<BKnot<double>> m_knot;
    // Where the lock button sits: the first point handle's position.
    Vec3<double> m_lockAnchor{0.0, 0.0, 0.0};

private:
    // A point handle's position in the point handles; -1 when it is none of them.
    int PntHndIndex(const Hnd* h) const;
    // The end handles' constraints of an open or a closed chain (the interiors keep theirs).
    void SetConstraints(bool closed);
    // The last point (through "Points"' dependants) and the last point handle deleted.
    void RemoveLastPoint();
    void DeleteTangentHnds();
    // Four tangent handles at 0.3 of the end segments, turned a quarter anticlockwise.
    void MakeTangentHnds();
    void DirtyPoints();
    // The external tag at position bound to a tag that holds a cell.
    bool IsBound(int position) const;
    void BindExTag(int position, Tag& tag);
    double StepDistValue() const;
    double StepOffsetValue() const;
    Vec3<double> ToUcs(const Vec3<double>& world) const;
    Vec3<double> ToWorld(const Vec3<double>& local) const;
    // The tag's integer written dirtied / as it is.
    void SetIntDirt(int position, int v);
    void SetIntDirect(int position, int v);
    // "PointI" := i through its dependants, the tag dirtied.
    void SetPointI(int i);

    // "Dist" and "Angle" as the refresh last wrote them (their initial 0 before any): a dirty
    // value equal to it was not typed (stale, or dirtied with the whole object) and moves nothing.
    double m_shownDist = 0.0;
    double m_shownAngle = 0.0;
};
