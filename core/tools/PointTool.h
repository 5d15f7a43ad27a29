// A plain tool with one point handle that the mouse places and moves; the point-cut utility owns
// one. It has no frame of its own: CalcToolCSys answers the ground frame and false.
#pragma once

#include "core/foundation/SObject.h"
#include "core/scene/Hnd.h"
#include "core/tools/BTool.h"

#include <new>

class BEvent;
class Scene;

class PointTool : public BTool {
    KALDO_CELL_KEYS(PointTool, BTool)
public:
    // The base tool with no point handle.
    PointTool() = default;
    ~PointTool() override;
    static Cell* Create() { return NewNoted<PointTool>(); }

    // The point handle deleted, then the base tool's reset.
    void Reset() override;
    // X (1, 0, 0), Y (0, 0, 1), Z (0, 1, 0), origin 0; false.
    bool CalcToolCSys(CSys<double>& cs) const override;
    // The point handle exists.
    bool IsPhased() const override { return m_pointHnd.Obj() != nullptr; }
    // 1, the point tool's hover code (see SceneTool); the strip is not asked.
    int MouseHover(BEvent&) override { return 1; }
    // An active handle moves to the snapped point (8); otherwise a new point handle there,
    // appended and active (7).
    int MouseDown(BEvent& event, Scene& scene) override;
    int MouseUp(BEvent&, Scene&) override { return 10; }
    // The strip first (its answer when it takes the event); else the active handle, snapped by the
    // scene's engine with no UCS, follows the event and the tool refreshes; 0.
    int MouseMove(BEvent& event, Scene& scene) override;

    // Owned; the handle list keeps a slave.
    SObject<Hnd> m_pointHnd;
};
