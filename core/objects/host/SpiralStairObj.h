// The spiral stair: the angle drawn with the angle tool ("Radius" the outer radius, "Angle" the
// sweep, "Scale" the inner radius over the outer), the stair winding between the two arcs and
// rising by "Height" with the step options of "Steps"; its curved faces frozen into polygons.
// A full turn and more builds (up to the arc's segment limit); an inner radius of 0 makes slices
// meeting on the axis.
//
// Tags after GObj's two: 2 "AngT" (the angle tool), 3 "Steps" (StepsOpt), 4 "ForceHeight", 5
// "Height", 6 "Pan"; "ForceHeight" and "Height" as on the straight stair.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/StairObjShared.h"

class AngleTool;
class BoolCell;
class ObjPanel;
class Scene;
class StepsOpt;
class Viewport;

class SpiralStairObj : public DeclaredHCell<SpiralStairObj, StairObjLayer> {
    KALDO_CELL_KEYS(SpiralStairObj, UcsObj)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kAngT = kBaseTags, kSteps, kForceHeight, kHeight, kPan };

    SpiralStairObj() = default;
    static Cell* Create() { return NewNoted<SpiralStairObj>(); }

    // "AngT" 2 to "Pan" 6, else GObj's; -1 for an unknown name.
    static int StatTagFind(const char* name);

    void Refresh() override;
    // UcsObj's; the tool's mode 2 (the inner radius), its depth type on "Stairs" / "HeightType"
    // and its depth on "Height", step snapping; the steps linked with the options' "Steps" and
    // serving the tool; the panel's roots and rows.
    void IniObj() override;
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The stair of the tool's angle (orient 1 for a negative angle); false, nothing built, while
    // the tool is not phased, for an angle of 0, or when the build laid no steps.
    bool AllocSpiralStair();

    AngleTool* ToolP() const;
    StepsOpt* StepsP() const;
    BoolCell* ForceCell() const;
};

ObjPanel* SpiralStairObj_GetNumPanel();
