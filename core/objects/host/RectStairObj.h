// The straight stair: one flight filling the rectangle drawn with the rectangle tool, rising by
// "Height" with the step options of "Steps".
//
// Tags after GObj's two: 2 "RecT" (the rectangle tool), 3 "OrientHV" (the flight along the
// rectangle's first or second side; bound to the tool's toggle), 4 "Steps" (StepsOpt), 5
// "ForceHeight" (the last edit was one of "Height"; set at every rebuild), 6 "Height" (the total
// rise, negative downwards), 7 "Pan". An edit of "Height" keeps it and divides it over the steps;
// any other edit keeps "StepHeight" and recomputes "Height".
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/StairObjShared.h"

class BoolCell;
class ObjPanel;
class RectTool;
class Scene;
class StepsOpt;
class Viewport;

class RectStairObj : public DeclaredHCell<RectStairObj, StairObjLayer> {
    KALDO_CELL_KEYS(RectStairObj, UcsObj)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kRecT = kBaseTags, kOrientHV, kSteps, kForceHeight, kHeight, kPan };

    RectStairObj() = default;
    static Cell* Create() { return NewNoted<RectStairObj>(); }

    // "RecT" 2 to "Pan" 7, else GObj's; -1 for an unknown name.
    static int StatTagFind(const char* name);

    // When dirty: "ForceHeight" := "Height" is dirty, the base refresh, the geometry emptied,
    // AllocRectStair, the base refresh again.
    void Refresh() override;
    // UcsObj's; the tool's mode and size on "Stairs" / "RectMode" and "RectSize" (with the mode
    // buttons), its toggle on "OrientHV" (linked with "Stairs" / "OrientHV"), step snapping, its
    // depth type on "Stairs" / "HeightType" and its depth on "Height", "Fix"; the steps linked
    // with the options' "Steps" and serving the tool; the panel's roots and rows.
    void IniObj() override;
    // GObj's, the tool's guides, the curves (the outlines in 2D) in the tool's frame.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The stair of the tool's rectangle; false, nothing built, unless both sides exceed the
    // tool's threshold, the tool is phased and the build laid steps.
    bool AllocRectStair();

    RectTool* ToolP() const;
    StepsOpt* StepsP() const;
    BoolCell* ForceCell() const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* RectStairObj_GetNumPanel();
