// The base of every tool that constructs geometry in a tool frame (chain, rectangle, arc, quad,
// point and library tools, the editing utilities' vector, angle, array and adjust tools). It keeps
// a work UCS of its own, placed at the first click, derives the tool frame from it and the ray in
// "ToolRayCs", keeps an origin handle and, while "Depth" is linked, a depth handle, offers the
// standard tool buttons ("FIX", "DEF", "2D", "3D", "step") and links to the step and depth values of
// the object it builds.
//
// The two host branches, chosen by the host build at run time: LightWave snaps through the scene's
// snapping engine (CSnap) and copies its work UCS back into the global UCS on Reset (through the
// hook, see SetGlobalUcsHook); Cinema 4D and 3ds Max snap through the scene (CalcSceneSnap), move
// only the active handle, draw only the tool base, offer "2D"/"3D" as choice buttons of the strip
// and keep the host node's frame in step with the work UCS (SyncPlatfCSys).
//
// Abstract (IsPivot, PivotHnd): registered with the HCell factory, as BTool.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/BTool.h"
#include "core/tools/CsArea.h"
#include "core/tools/CsHnd.h"

class BEvent;
class Scene;
class Shape3D;
class ShapeLibrary;

// A second source of a tool's shape, asked when the library gives none.
class ShapeSource {
public:
    virtual ~ShapeSource() = default;
    // The shape; null when there is none.
    virtual Shape3D* ShapeM() const = 0;

protected:
    ShapeSource() = default;
    ShapeSource(const ShapeSource&) = default;
    ShapeSource& operator=(const ShapeSource&) = default;
};

class CsTool : public DeclaredHCell<CsTool, BTool> {
    KALDO_CELL_KEYS(CsTool, BTool)
    KALDO_DECLARE_TAGS(14)
    KALDO_DECLARE_LEGACY_TAGS(1)
public:
    enum : int {
        kPhase = kBaseTags,
        kToolRayCs,
        kToolRayBuff,
        kDef,
        kDepthType,
        kDepthButt,
        kWorkUcs,
        kArea,
        kClone,
        kStep,
        kStepDist,
        kStepOffset,
        kDepth,
        kOrientHV
    };
    // A ray direction this close to zero length is repaired to (1, 0, 0).
    static constexpr double kZeroDir = 1e-10;
    // The tolerance of the principal-axis recognition of ReconstructUcs.
    static constexpr double kPAxisTol = 1e-10;

    // The global UCS that Reset copies a valid work UCS into (LightWave); null for none.
    using GlobalUcsFn = Ucs* (*)();
    // Installs the hook and answers the previous one. The LightWave adapter installs it at start-up;
    // it answers its scene's global UCS while that scene has its snapping engine. Without a hook
    // nothing is copied.
    static GlobalUcsFn SetGlobalUcsHook(GlobalUcsFn hook);

    // The tool base, empty button slaves, no handles, no frame; the tags, Reset, and the tool as a
    // dependant of "SnapData" "Mode" (a change of the UCS mode dirties the tool).
    CsTool();
    ~CsTool() override;

    // "OrientHV" 14 down to "Phase" 1 and "Fix" 0; any other name -1.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // Only when dirty and phased the six steps (source), then the tool base's refresh.
    void Refresh() override;
    void AllocTags() override;

    // ---- tool ----
    // LightWave: a valid work UCS into the hooked global UCS. Then "Phase" 0, no frame, the clone
    // option reset, the origin and depth handles deleted, and the tool base's reset.
    void Reset() override;
    bool IsPhased() const override;
    // The tool frame; without one the ground frame (X (1, 0, 0), Y (0, 0, 1), Z (0, 1, 0), origin
    // 0) and false.
    bool CalcToolCSys(CSys<double>& out) const override;
    // The tool base; LightWave then draws a valid work UCS of a phased tool in brush 1 (UCS mode 1)
    // or 5 (mode 2), with the scene's current event.
    void Draw(Viewport& v) override;
    int MouseHover(BEvent& event) override;
    // The strip; the tool buttons (0); then a first click (7) or a further click (8).
    int MouseDown(BEvent& event, Scene& scene) override;
    int MouseUp(BEvent& event, Scene& scene) override;
    // The strip; then the active handle adjusts its value or follows the snapped point.
    int MouseMove(BEvent& event, Scene& scene) override;

    // ---- what the scene asks ----
    const Ucs* WorkUcsC() const override;
    Ucs* WorkUcsM() override;
    // Ray origin x, y -= d: the tool frame keeps its world place when the UCS origin moved by d.
    void WorkUcsOriginModif(const Vec2<double>& d) override;
    // "Depth" links to a value cell holding 0.
    bool IsDepthZero() const override;
    bool CalcHndArea(BBox2D<double, false>& out) const override;

    // ---- construction-tool virtuals ----
    // "DepthType" follows the option tag; "Depth" links to depth.
    virtual void IniDepthType(Tag& option, Tag& depth);
    // "ToolRayCs" and "Area" dirtied; the dependants of the linked depth value dirtied.
    virtual void DirtyToolCsys();
    // The tool has a pivot handle.
    virtual bool IsPivot() const = 0;
    // First click: the work UCS placed, the event snapped, the tool origin at the snapped point.
    virtual void FirstMouseClick(BEvent& event, Scene& scene);
    // Further click: the handle under the cursor active, the event snapped.
    virtual void NextMouseClick(BEvent& event, Scene& scene);
    // The pivot handle; null without one.
    virtual Hnd* PivotHnd() const = 0;

    // ---- buttons and links ----
    // "Fix" follows the option tag; the "FIX" button (row 2, column 4).
    void IniFix(Tag& option);
    // The "DEF" button (row 2, column 5) bound to "Def".
    void IniDefBut();
    // SetStep, SetStepDist, then a shown "step" button at (position.x column, position.y row)
    // bound to the step tag.
    void SetStepSnap(Tag& step, Tag& stepDist, const Vec2<int>& position);
    void SetStep(Tag& tag) { LinkExTag(kStep, tag); }
    void SetStepDist(Tag& tag) { LinkExTag(kStepDist, tag); }
    void SetStepOffset(Tag& tag) { LinkExTag(kStepOffset, tag); }
    void SetDepth(Tag& tag) { LinkExTag(kDepth, tag); }
    void SetOrientHV(Tag& tag) { LinkExTag(kOrientHV, tag); }
    // The tag an external tag links to; null when unlinked.
    Tag* LinkedTag(int position) const;
    // The tag "Depth" links to; null while unlinked.
    Tag* DepthTagP() const { return LinkedTag(kDepth); }
    SSlave<Tag> OrientHVTagSL() const;

    // The library's current shape when its current preset (reduced modulo the count and stored
    // back) is valid; else the shape source's; else null.
    Shape3D* ShapeMP();
    void SetDepthHndActive();
    void RefreshOrigin(bool enabled);

    // A point from work-UCS to world coordinates and back, into a buffer of each function valid
    // until its next call; null for null.
    const double* ConvHndPosUCStoLW(const double* p) const;
    const double* ConvHndPosLWtoUCS(const double* p) const;

    // ---- the tool frame ----
    // The frame from the work UCS and "ToolRayCs" (cached while the ray is clean); false without a
    // valid work UCS.
    bool RefreshToolCsys();
    // Each edit needs a valid work UCS and a frame, and ends with DirtyToolCsys.
    void ToolCSysOriginModif(const Vec3<double>& p);
    void ToolCSysINormModif(const Vec3<double>& v);
    void ToolCSysOriginIPntModif(const Vec3<double>& o, const Vec3<double>& p);
    // The work UCS rebuilt around a host frame (source).
    void ReconstructUcs(const CSys<double>& frame);
    // Cinema 4D and 3ds Max: the work UCS and the host node's frame kept in step by mode 0 to 4
    // (source); LightWave answers false.
    bool SyncPlatfCSys(const CSys<double>& frame, e_SyncNodeCSys mode);
    // Every live dependant of the linked depth tag dirtied; dead ones dropped.
    void DepthDirtSynap();

    // ---- tags ----
    int PhaseValue() const;
    int FixValue() const;
    int DepthTypeValue() const;
    BRay<double> ToolRay() const;
    // The ray's tag dirtied first, then the ray written.
    void SetToolRayDirt(const BRay<double>& ray);
    CsArea* AreaP() const;
    CsCloned* CloneP() const;

    SSlave<UcsBut> m_2dBut;
    SSlave<UcsBut> m_3dBut;
    SSlave<UcsBut> m_fixBut;
    SSlave<UcsBut> m_defBut;
    // Cinema 4D and 3ds Max: "2D" and "3D" are choice buttons of the strip's corner group.
    SSlave<But> m_2dChoice;
    SSlave<But> m_3dChoice;
    SObject<OriginHnd> m_originHnd;
    SObject<DepthHnd> m_depthHnd;
    BBox2D<double, false> m_hndArea;
    SObject<CSys<double>> m_toolCSys;
    // Not owned.
    ShapeLibrary* m_library = nullptr;
    const ShapeSource* m_shapeSource = nullptr;

protected:
    // A handle of this tool at p with the type and priority in slot, appended to the handle list
    // (which keeps a slave); null when memory is short. The derived tools make their handles so.
    CsHnd* NewSlotHnd(SObject<CsHnd>& slot, const Vec3<double>& p, uint32_t type, int priority = 0);

private:
    void LinkRayBuff();
    void LinkExTag(int position, Tag& tag);
    // A copy of the best pick of this snap for the active handle, by branch.
    void StoreBestPick(BEvent& event, Scene& scene);
    // The event snapped by branch: LightWave through the scene's engine, the others through the
    // scene; ucs may be null.
    void SnapEvent(BEvent& event, Scene& scene, Ucs* ucs, SSlave<Hnd>& hnd);
    void CloneOnShift(const BEvent& event);
    void RefreshDepthButtons();

    // The scene's event of the latest mouse call (Draw has no scene); reads null once it is gone.
    SSlave<BEvent> m_event;
};
