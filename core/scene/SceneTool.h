// What the scene sees of an interactive tool: the active handle and the handles, reset, the phase,
// the tool's coordinate system, drawing and the four mouse entries, and the few construction-tool
// questions the scene, the UCS and the UCS buttons ask. The tool framework's BTool derives from it; the scene never
// includes a tool header and tells the kinds of tool apart by class keys (Choice::IsToolCast).
//
// An abstract cell that is not registered: its registered base is HCell's, so BTool states HCell
// as its own. The construction-tool questions answer neutrally here (no work UCS, no origin shift,
// "Depth" not 0); the construction tools override them.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"
#include "core/scene/Hnd.h"

class BEvent;
class Scene;
class Ucs;
class Viewport;

class SceneTool : public HCell {
public:
    SceneTool() = default;
    SceneTool(const SceneTool&) = delete;
    SceneTool& operator=(const SceneTool&) = delete;
    ~SceneTool() override;

    // Drops from the handle list every entry whose handle is gone; the others keep their order.
    virtual void Reset();
    // The tool is in the middle of a figure (a construction tool from its first click on).
    virtual bool IsPhased() const = 0;
    // The tool's coordinate system; false when it has none.
    virtual bool CalcToolCSys(CSys<double>& out) const = 0;
    virtual void Draw(Viewport&) {}
    // The mouse entries answer the owner's code: 0 nothing taken; 1 a point tool's hover; 5, 2, 3,
    // 4 a viewport button's hover, press, release, drag; 7 a first click or an edit press; 8 a
    // further click; 9 a handled move; 10 an edit release (6 is the scene's own, Scene::Mouse).
    virtual int MouseHover(BEvent&) { return 0; }
    virtual int MouseDown(BEvent&, Scene&) { return 0; }
    virtual int MouseUp(BEvent&, Scene&) { return 0; }
    virtual int MouseMove(BEvent&, Scene&) { return 0; }

    // ---- construction-tool questions, neutral here ----
    // The work UCS ("WorkUcs"); null without one.
    virtual const Ucs* WorkUcsC() const { return nullptr; }
    virtual Ucs* WorkUcsM() { return nullptr; }
    // The work UCS's origin moved by d (plane coordinates); nothing follows it here.
    virtual void WorkUcsOriginModif(const Vec2<double>&) {}
    // The tool's "Depth" value names 0 (the figure lies in its plane).
    virtual bool IsDepthZero() const { return false; }
    // The handle area: the box, in work-UCS plane coordinates, of the positions of the tool's
    // coordinate-system handles; false (out untouched) while there is none.
    virtual bool CalcHndArea(BBox2D<double, false>&) const { return false; }

    SSlave<Hnd> m_activeHnd;
    Container<SSlave<Hnd>> m_hnds;
};
