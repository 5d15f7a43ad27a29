// The adjust tool: a construction tool that makes nothing of its own. Its owner puts its object's
// handles into the tool's handle list; the user drags them with the ordinary construction-tool
// handling, and the tool only records that the user has started (the first click), which the
// owner reads before it builds anything.
#pragma once

#include "core/tools/CsTool.h"

#include <new>

class BEvent;
class Scene;
class Viewport;

class AdjustTool : public CsTool {
    KALDO_CELL_KEYS(AdjustTool, CsTool)
public:
    // The construction-tool base; not started.
    AdjustTool() = default;
    static Cell* Create() { return NewNoted<AdjustTool>(); }

    // Not started, then the tool base's reset.
    void Reset() override;
    // The ground frame (I (1, 0, 0), J (0, 0, 1), K (0, 1, 0), origin 0) and false: the tool has no
    // frame of its own.
    bool CalcToolCSys(CSys<double>& out) const override;
    // The base's answer, 9 where that is 0.
    int MouseMove(BEvent& event, Scene& scene) override;
    bool IsPivot() const override { return false; }
    // Started from here on.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    void NextMouseClick(BEvent&, Scene&) override {}
    // The grabbed handle (never asked: IsPivot is false).
    Hnd* PivotHnd() const override { return m_activeHnd.Obj(); }
    // Nothing: the owner's object draws its handles.
    void DrawHelpers(Viewport&) {}

    bool IsStarted() const { return m_started; }

private:
    bool m_started = false;
};
