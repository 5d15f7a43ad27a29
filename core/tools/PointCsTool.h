// A construction tool that places a coordinate system with two frame handles: the origin handle
// (a cross) carries the tool origin, the axis handle fixes the direction of the tool's I axis
// within the work plane. The LightWave "UCS face" tool uses it.
#pragma once

#include "core/foundation/SObject.h"
#include "core/tools/CsHnd.h"
#include "core/tools/CsTool.h"

#include <new>

class BEvent;
class Scene;
class Viewport;

class PointCsTool : public CsTool {
    KALDO_CELL_KEYS(PointCsTool, CsTool)
public:
    // The base tool with both handles empty.
    PointCsTool() = default;
    ~PointCsTool() override;
    static Cell* Create() { return NewNoted<PointCsTool>(); }

    // Only when dirty, phased and with a tool frame: the axis handle one unit along the frame's I;
    // then the base tool's refresh.
    void Refresh() override;
    // Both handles deleted, then the base tool's reset.
    void Reset() override;
    // A line from the origin handle to the axis handle (brush 0) while both exist; then the base.
    void Draw(Viewport& v) override;
    // The base tool's move; unless a button took it, the frame follows the active handle (origin:
    // moved; axis: turned toward it). Answers 9.
    int MouseMove(BEvent& event, Scene& scene) override;
    bool IsPivot() const override { return m_csOriginHnd.Obj() != nullptr; }
    // The base's first click, "Phase" 1, the ray along (1, 0, 0) from the snapped point (the work
    // UCS's origin without a valid UCS), both handles at that point (origin 0x20 first, axis 0),
    // the origin handle active.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // The base's further click; with no handle under the cursor the origin handle is active.
    void NextMouseClick(BEvent& event, Scene& scene) override;
    Hnd* PivotHnd() const override { return m_csOriginHnd.Obj(); }

    // Owned; the handle list keeps slaves. (The base's m_originHnd is its edge-on origin handle.)
    SObject<CsHnd> m_csOriginHnd;
    SObject<CsHnd> m_axisHnd;
};
