// The winding stair over a circular sector: the arc drawn with the arc tool, filled with
// concentric bands down to its centre, rising by "Height" with the step options of "Steps"; its
// curved faces are frozen into polygons ("SidesPerSeg" per segment).
//
// Tags after GObj's two: 2 "ArcT" (the arc tool), 3 "Steps" (StepsOpt), 4 "ForceHeight", 5
// "Height", 6 "Pan"; "ForceHeight" and "Height" as on the straight stair.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/StairObjShared.h"

class ArcTool;
class BoolCell;
class ObjPanel;
class Scene;
class StepsOpt;
class Viewport;

class ArcStairObj : public DeclaredHCell<ArcStairObj, StairObjLayer> {
    KALDO_CELL_KEYS(ArcStairObj, UcsObj)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kArcT = kBaseTags, kSteps, kForceHeight, kHeight, kPan };
    // The angles (radians) strictly between which an arc builds.
    static constexpr double kMinAngle = 0.001;
    static constexpr double kMaxAngle = 6.282185307179586;

    ArcStairObj() = default;
    static Cell* Create() { return NewNoted<ArcStairObj>(); }

    // "ArcT" 2 to "Pan" 6, else GObj's; -1 for an unknown name.
    static int StatTagFind(const char* name);

    void Refresh() override;
    // UcsObj's; the tool's mode on "Stairs" / "ArcMode" (with its buttons), its depth type on
    // "Stairs" / "HeightType" and its depth on "Height", step snapping; the steps linked with the
    // options' "Steps" and serving the tool; the panel's roots and rows.
    void IniObj() override;
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The stair of the tool's arc (orient 1 for an angle of at most 0); false, nothing built,
    // unless the arc is valid, its |angle| lies strictly between kMinAngle and kMaxAngle and the
    // build laid steps.
    bool AllocArcStair();

    ArcTool* ToolP() const;
    StepsOpt* StepsP() const;
    BoolCell* ForceCell() const;
};

ObjPanel* ArcStairObj_GetNumPanel();
